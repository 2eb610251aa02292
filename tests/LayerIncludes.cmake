# Fails when a source file includes a header of a layer above its own, when
# a family of objects/ includes a header another family keeps to itself, or
# when a file outside the window includes Qt. Run by ctest as a script:
#   cmake -DSOURCE_DIR=<src> -P LayerIncludes.cmake
#
# NOTE: the layers, each using only those below it:
#   core <- db <- exchange <- objects, erp, crm <- app <- gui, cli
#
# A family is the folder objects/<family>/ and is closed: a file of another
# family may include only the headers the folder lists in its Exports.txt
# (one file name a line, "#" starts a comment line). A folder without the
# file exports nothing. The layers above objects/ include any family header.
set(allowed_core core)
set(allowed_db core db)
set(allowed_exchange core db exchange)
set(allowed_objects core db exchange objects)
set(allowed_erp core db exchange erp)
set(allowed_crm core db exchange crm)
set(allowed_app core db exchange objects erp crm app)
set(allowed_gui core db exchange objects erp crm app gui)
set(allowed_cli core db exchange objects erp crm app cli)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(violations "")

# The headers each family exports, as exported_<family>.
file(GLOB families RELATIVE ${SOURCE_DIR}/objects ${SOURCE_DIR}/objects/*)
foreach(family ${families})
  set(exported_${family} "")
  if(EXISTS ${SOURCE_DIR}/objects/${family}/Exports.txt)
    file(STRINGS ${SOURCE_DIR}/objects/${family}/Exports.txt entries)
    foreach(entry ${entries})
      string(STRIP "${entry}" entry)
      if(entry AND NOT entry MATCHES "^#")
        list(APPEND exported_${family} ${entry})
      endif()
    endforeach()
  endif()
endforeach()

foreach(file ${sources})
  string(REGEX MATCH "^[^/]+" layer ${file})
  if(NOT DEFINED allowed_${layer})
    continue()
  endif()
  set(family "")
  if(file MATCHES "^objects/([^/]+)/")
    set(family ${CMAKE_MATCH_1})
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/")
      set(target ${CMAKE_MATCH_1})
      list(FIND allowed_${layer} ${target} found)
      if(found EQUAL -1)
        string(APPEND violations "  ${file}: ${line}\n")
      elseif(family AND line MATCHES "#[ \t]*include[ \t]*\"objects/([^/\"]+)/([^\"]+)\"")
        set(other ${CMAKE_MATCH_1})
        set(header ${CMAKE_MATCH_2})
        if(NOT other STREQUAL family)
          list(FIND exported_${other} ${header} found)
          if(found EQUAL -1)
            string(APPEND violations
              "  ${file}: ${line} (not exported by the family ${other})\n")
          endif()
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<Q" AND NOT layer STREQUAL "gui")
      string(APPEND violations "  ${file}: ${line} (Qt outside the window)\n")
    endif()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Includes against the layers:\n${violations}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep to the layers")
