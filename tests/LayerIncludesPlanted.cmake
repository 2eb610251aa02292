# Shows that LayerIncludes.cmake holds a family's folder closed: each case
# plants one include in a small tree of two families and runs the check on
# it. Run by ctest as a script:
#   cmake -DCHECK=<LayerIncludes.cmake> -DWORK_DIR=<scratch dir> -P LayerIncludesPlanted.cmake
#
# The planted tree: the family warehouse exports Exported.h and keeps
# Private.h; the family sales exports nothing (no Exports.txt).

# Each case: its name, the file that includes, the header it includes, and
# whether the check passes.
set(cases
  "into_private|objects/sales/Planted.cpp|objects/warehouse/Private.h|fails"
  "into_exported|objects/sales/Planted.cpp|objects/warehouse/Exported.h|passes"
  "own_family|objects/sales/Planted.cpp|objects/sales/Own.h|passes"
  "family_exporting_nothing|objects/warehouse/Planted.cpp|objects/sales/Own.h|fails"
  "layer_above|app/Planted.cpp|objects/warehouse/Private.h|passes")

set(failures "")
foreach(entry ${cases})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 includer)
  list(GET fields 2 header)
  list(GET fields 3 expected)
  set(tree ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/objects/warehouse/Exports.txt "# what others may include\nExported.h\n")
  file(WRITE ${tree}/objects/warehouse/Exported.h "#pragma once\n")
  file(WRITE ${tree}/objects/warehouse/Private.h "#pragma once\n")
  file(WRITE ${tree}/objects/sales/Own.h "#pragma once\n")
  file(WRITE ${tree}/${includer} "#include \"${header}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "fails")
    # It fails, and for the planted line.
    string(FIND "${output}" "${includer}: #include \"${header}\"" named)
    if(result EQUAL 0 OR named EQUAL -1)
      string(APPEND failures "  ${name}: ${includer} including ${header} was let through:\n${output}\n")
    endif()
  elseif(NOT result EQUAL 0)
    string(APPEND failures "  ${name}: ${includer} including ${header} was rejected:\n${output}\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  message(FATAL_ERROR "The layer check judged planted includes wrongly:\n${failures}")
endif()
list(LENGTH cases count)
message(STATUS "${count} planted includes judged as expected")
