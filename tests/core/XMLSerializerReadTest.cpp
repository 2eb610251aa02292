// Reading objects: the rules that change results, encodings, layout, and
// files the parser must refuse.

#include "core/DateTime.h"
#include "core/XMLSerializer.h"
#include "support/TempDir.h"

#include "XMLSerializerTestClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <utility>

using namespace pelmora::core;
using namespace pelmora::test;

namespace {

// A UTF-8 file with one TTestProduct element holding `properties` and `extra`.
std::string ProductFile(const std::string& properties, const std::string& extra = "") {
    // The extra text goes inside the class element after its properties, which is where tests
    // place elements the reader must skip.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<classes>\n"
           "<class classname=\"TTestProduct\" name=\"TTestProduct\">\n<properties>\n" +
           properties + "</properties>\n" + extra + "</class>\n</classes>\n";
}

std::string Prop(const std::string& name, const std::string& type, const std::string& text) {
    return "<property name=\"" + name + "\" type=\"" + type + "\">" + text + "</property>\n";
}

// Reads the product from `file` with the program's serializer.
TXMLNode Load(TTestProduct& product, const std::string& file,
              TXMLSerializer* serializer = nullptr) {
    // A serializer made here lives only for this call; a caller that needs options or events
    // passes its own. The result is the class element that was read, or null when none matched.
    std::unique_ptr<TXMLSerializer> own;
    if (!serializer) {
        own = CreateProgramSerializer(nullptr);
        serializer = own.get();
    }
    serializer->LoadFromBytes(file);
    return serializer->LoadObject(&product, product.ClassName());
}

// Builds the Jednostki property with one TTestUnitItem per pair inside customdata, named Item_
// followed by the number. The number, not the file order, decides where an item ends up.
std::string Units(const std::vector<std::pair<int, std::string>>& items) {
    std::string out = "<property name=\"Jednostki\" type=\"Object\" class=\"TTestUnits\">"
                      "<class classname=\"TTestUnits\" name=\"Jednostki\"><customdata>";
    for (const auto& [n, name] : items)
        out += "<class classname=\"TTestUnitItem\" name=\"Item_" + std::to_string(n) +
               "\"><properties>" + Prop("Nazwa", "String", name) + "</properties></class>";
    return out + "</customdata></class></property>\n";
}

} // namespace

// An element with no text, or with empty text, leaves the property as it was, whatever its type
// attribute. ID keeps 7, EXID keeps "keep", and the Null and Empty types set nothing.
TEST(XMLSerializerRead, ElementsWithoutTextLeaveTheValue) {
    TTestProduct p;
    p.ID = 7;
    p.EXID = "keep";
    ASSERT_NE(Load(p, ProductFile("<property name=\"ID\" type=\"Integer\"/>" +
                                  Prop("EXID", "String", "") + Prop("Brak", "Null", "") +
                                  Prop("Pusty", "Empty", ""))),
              nullptr);
    EXPECT_EQ(p.ID.ToInt(), 7);
    EXPECT_EQ(p.EXID.ToString(), "keep");
    EXPECT_TRUE(p.Brak.IsEmpty());
    EXPECT_TRUE(p.Pusty.IsEmpty());
}

// The type attribute, matched ignoring case, chooses the Variant type. ToString then shows numbers
// with a decimal comma, so 1234.5 reads back as 1234,5.
TEST(XMLSerializerRead, TypeNamesDecideTheValue) {
    struct Case {
        const char* type;
        const char* text;
        VarType expectedType;
        const char* expectedText;
    };
    const Case cases[] = {
        {"Integer", "17", varInteger, "17"},
        {"integer", "17", varInteger, "17"},
        {"Smallint", "-7", varSmallint, "-7"},
        {"Int64", "9000000000", varInt64, "9000000000"},
        {"Double", "1234.5", varDouble, "1234,5"},
        {"Currency", "12.3456", varDouble, "12,3456"}, // Currency arrives as Double
        {"Single", "0,5", varSingle, "0,5"},
        {"Boolean", "True", varBoolean, "True"},
        {"String", " a b ", varString, " a b "},
        {"OleStr", "żółw", varOleStr, "żółw"},
        {"NoSuchType", "abc", varEmpty, ""}, // an unknown type sets an empty value
    };
    // Each case starts from "before", so the NoSuchType row shows an unknown type replacing the
    // value with an empty one rather than keeping it.
    for (const Case& c : cases) {
        TTestProduct p;
        p.Opis = "before";
        Load(p, ProductFile(Prop("Opis", c.type, c.text)));
        EXPECT_EQ(p.Opis.Type(), c.expectedType) << c.type;
        EXPECT_EQ(p.Opis.ToString(), c.expectedText) << c.type;
    }
}

// ID has no type attribute and Cena's text is not an integer, so both fail to set. EXID comes
// after them in the file.
TEST(XMLSerializerRead, PropertyThatCannotBeSet) {
    const std::string file =
        ProductFile("<property name=\"ID\">5</property>\n" + Prop("Cena", "Integer", "abc") +
                    Prop("EXID", "String", "x"));
    {
        // By default the first failure, on ID, throws, and nothing after it in the file is read.
        TTestProduct p;
        try {
            Load(p, file);
            FAIL() << "no exception";
        } catch (const EXSSetPropertyException& e) {
            EXPECT_STREQ(e.what(), "XML Serializer. Cannot set property value");
            EXPECT_EQ(e.PropertyName(), "ID");
        }
        EXPECT_TRUE(p.EXID.IsEmpty()); // the load ended there
    }
    {
        auto s = CreateProgramSerializer(nullptr);
        // With soIgnoreSetPropertyError the failures are passed over and the rest of the file is
        // read.
        s->StorageOptions.Include(soIgnoreSetPropertyError);
        TTestProduct p;
        EXPECT_NO_THROW(Load(p, file, s.get()));
        EXPECT_EQ(p.EXID.ToString(), "x");
    }
    {
        auto s = CreateProgramSerializer(nullptr);
        std::vector<std::string> failed;
        // Without that option, a handler that sets handled is called for each failure in file
        // order, and the load goes on.
        s->OnSetPropertyError = [&](TXMLSerializer&, const std::string& name, TXMLNode,
                                    const std::exception&, bool& handled) {
            failed.push_back(name);
            handled = true;
        };
        TTestProduct p;
        EXPECT_NO_THROW(Load(p, file, s.get()));
        EXPECT_EQ(failed, (std::vector<std::string>{"ID", "Cena"}));
        EXPECT_EQ(p.EXID.ToString(), "x");
    }
}

TEST(XMLSerializerRead, FindingTheClassElement) {
    const std::string body = Prop("ID", "Integer", "3");
    TTestProduct p;
    auto s = CreateProgramSerializer(nullptr);
    // No element of that class or name: nothing read, no error.
    s->LoadFromBytes("<classes><class classname=\"TOther\" name=\"TTestProduct\"><properties>" +
                     body + "</properties></class></classes>");
    // The only element has classname TOther, which does not match the object's class, so neither
    // requested name finds it.
    EXPECT_EQ(s->LoadObject(&p, "TTestProduct"), nullptr);
    EXPECT_EQ(s->LoadObject(&p, "Other"), nullptr);
    EXPECT_TRUE(p.ID.IsEmpty());
    // Names are compared ignoring case; the first match is read.
    s->LoadFromBytes(
        "<classes><CLASS classname=\"ttestproduct\" name=\"TTESTPRODUCT\"><properties>" + body +
        "</properties></CLASS><class classname=\"TTestProduct\" "
        "name=\"TTestProduct\"><properties>" +
        Prop("ID", "Integer", "4") + "</properties></class></classes>");
    // The element name and the attribute values are compared ignoring case, and the first matching
    // element wins, so ID becomes 3, not 4.
    EXPECT_NE(s->LoadObject(&p, "TTestProduct"), nullptr);
    EXPECT_EQ(p.ID.ToInt(), 3);
    // An empty document holds nothing.
    auto fresh = CreateProgramSerializer(nullptr);
    // A serializer with nothing loaded finds no element.
    EXPECT_EQ(fresh->LoadObject(&p, "TTestProduct"), nullptr);
}

// All of these are passed over without error: a comment, an unknown property name, the read-only
// Total, a foreign element among the properties, and an unknown element after them. Total still
// reads 42.
TEST(XMLSerializerRead, UnknownReadOnlyAndExtraElementsAreIgnored) {
    TTestProduct p;
    ASSERT_NE(Load(p, ProductFile("<!-- note -->" + Prop("Nieznany", "Integer", "1") +
                                      Prop("Total", "Integer", "5") + "<extra a=\"1\">x</extra>" +
                                      Prop("id", "Integer", "9"),
                                  "<unknown><class classname=\"TTestProduct\"/></unknown>")),
              nullptr);
    EXPECT_EQ(p.ID.ToInt(), 9); // property names are found ignoring case
    EXPECT_EQ(p.Total().ToInt(), 42);
}

// Enumeration text is matched by name ignoring case, and the Enumeration type also sets a boolean
// property from False. A property absent from the file keeps its value.
TEST(XMLSerializerRead, EnumerationsAndBooleans) {
    TTestProduct p;
    p.Kind = tkBeta;
    p.Aktywny = true;
    Load(p, ProductFile(Prop("Rodzaj", "Enumeration", "TKALPHA") +
                        Prop("Aktywny", "Enumeration", "False") +
                        Prop("Promocyjny", "Boolean", "False")));
    EXPECT_EQ(p.Kind, tkBeta); // not in the file: kept
    EXPECT_EQ(p.Rodzaj, tkAlpha);
    EXPECT_FALSE(p.Aktywny);
    EXPECT_FALSE(p.Promocyjny);
    // An unknown name throws EXSSetPropertyException and leaves Kind unchanged.
    EXPECT_THROW(Load(p, ProductFile(Prop("Kind", "Enumeration", "tkOmega"))),
                 EXSSetPropertyException);
    EXPECT_EQ(p.Kind, tkBeta);
}

// Items are created before reading, so survivors can compare pointers. A survivor is the very
// object that existed before, not a copy.
TEST(XMLSerializerRead, CollectionItemsAreRecreatedAndMatchedByName) {
    struct Case {
        const char* what;
        int before;                                    // items in the collection before reading
        std::vector<std::pair<int, std::string>> file; // item number and name in file order
        bool recreate;
        std::vector<std::string> after; // item names after reading
        std::vector<int> survivors;     // positions before reading of the items left
    };
    // With three items and two in the file, the first is removed and the old items 1 and 2 take
    // the names a and b. Items numbered 2 then 1 still end as a, b. Numbers 1 and 3 give two
    // items, the second left unnamed. Without recreation the count stays at 1 and Item_2 is
    // dropped.
    const Case cases[] = {
        {"surplus removed from the front", 3, {{1, "a"}, {2, "b"}}, true, {"a", "b"}, {1, 2}},
        {"missing items added", 0, {{2, "b"}, {1, "a"}}, true, {"a", "b"}, {}},
        {"gap in the names", 0, {{1, "a"}, {3, "c"}}, true, {"a", ""}, {}},
        {"without recreation the count stays", 1, {{1, "a"}, {2, "b"}}, false, {"a"}, {0}},
        {"empty customdata empties it", 2, {}, true, {}, {}},
    };
    for (const Case& c : cases) {
        TTestProduct p;
        std::vector<TTestUnitItem*> before;
        for (int i = 0; i < c.before; ++i)
            before.push_back(p.Jednostki.Add());
        auto s = CreateProgramSerializer(nullptr);
        if (!c.recreate)
            s->StorageOptions.Exclude(soRecreateCollectionItems);
        Load(p, ProductFile(Units(c.file)), s.get());
        std::vector<std::string> names;
        for (int i = 0; i < p.Jednostki.Count(); ++i)
            names.push_back(p.Jednostki.Items(i)->Nazwa.ToString());
        EXPECT_EQ(names, c.after) << c.what;
        for (size_t i = 0; i < c.survivors.size(); ++i)
            EXPECT_EQ(p.Jednostki.Items(static_cast<int>(i)), before[c.survivors[i]]) << c.what;
    }
    // No customdata at all: the collection is left alone.
    TTestProduct p;
    // A class element without customdata does not empty the collection, so its one item stays.
    p.Jednostki.Add();
    Load(p,
         ProductFile("<property name=\"Jednostki\" type=\"Object\"><class classname=\"TTestUnits\" "
                     "name=\"Jednostki\"/></property>"));
    EXPECT_EQ(p.Jednostki.Count(), 1);
}

// ScopedTimeZone takes a POSIX zone string, in which XST-1 means one hour east of UTC. The file's
// 14:05 at +01:00 is 13:05 UTC, so it reads as 14 in XST-1, 15 in XST-2 and 13 in XST+0.
TEST(XMLSerializerRead, DateTimeOffsetsFollowTheLocalZone) {
    const std::string file = ProductFile(Prop("Data", "Date", "2009-03-15T14:05:09.120+01:00") +
                                         Prop("Cena", "Date", "12009-03-15T14:05:09.5"));
    const std::pair<const char*, int> zones[] = {{"XST-1", 14}, {"XST-2", 15}, {"XST+0", 13}};
    for (const auto& [zone, hour] : zones) {
        ScopedTimeZone tz(zone);
        TTestProduct p;
        Load(p, file);
        const DateParts d = DecodeDateTime(p.Data.ToDate());
        EXPECT_EQ((std::vector<int>{d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second, d.MSec}),
                  (std::vector<int>{2009, 3, 15, hour, 5, 9, 120}))
            << zone;
        // Cena's value has no offset and so is not shifted: its hour is 14 in every zone.
        const DateParts y = DecodeDateTime(p.Cena.ToDate()); // five-digit year, one-digit fraction
        EXPECT_EQ((std::vector<int>{y.Year, y.Hour, y.MSec}), (std::vector<int>{2009, 14, 5}))
            << zone;
    }
    // A date that does not exist, 30 February, is refused rather than rolled over.
    TTestProduct p;
    EXPECT_THROW(Load(p, ProductFile(Prop("Data", "Date", "2009-02-30T10:00:00"))),
                 EXSSetPropertyException);
}

// The encoding in the declaration, matched ignoring case, decides how the bytes are read. Every
// case except ISO-8859-1 must come out as the UTF-8 row's text.
TEST(XMLSerializerRead, FilesAreDecodedByTheirDeclaration) {
    const std::pair<const char*, std::string> cases[] = {
        {"ISO-8859-2", "\xa6l\xb1sk \xbf\xf3\xb3w"},
        {"iso-8859-2", "\xa6l\xb1sk \xbf\xf3\xb3w"},
        {"windows-1250", "\x8cl\xb9sk \xbf\xf3\xb3w"},
        {"UTF-8", "Śląsk żółw"},
        {"ISO-8859-1", "Caf\xe9"},
    };
    for (const auto& [encoding, text] : cases) {
        TTestProduct p;
        Load(p, std::string("<?xml version=\"1.0\" encoding=\"") + encoding +
                    "\"?><classes><class classname=\"TTestProduct\" name=\"TTestProduct\">"
                    "<properties><property name=\"Nazwa\" type=\"String\">" +
                    text + "</property></properties></class></classes>");
        EXPECT_EQ(p.Nazwa.ToString(), std::string(encoding) == "ISO-8859-1" ? "Café" : "Śląsk żółw")
            << encoding;
    }
}

// Whitespace between elements is dropped, a CR LF inside text becomes a single LF, and text made
// only of blanks is kept as the value.
TEST(XMLSerializerRead, LayoutIsIgnoredAndLineBreaksBecomeLineFeeds) {
    TTestProduct p;
    Load(p, "<classes>\r\n\t<class classname=\"TTestProduct\" name=\"TTestProduct\">\r\n  \t"
            "<properties>\r\n\r\n   <property name=\"Opis\" type=\"String\">a\r\nb</property>\r\n"
            "   <property name=\"Tekst\" type=\"String\">   </property>\r\n" +
                Units({{1, "x"}}) + "</properties>\r\n</class>\r\n</classes>");
    EXPECT_EQ(p.Opis.ToString(), "a\nb");
    EXPECT_EQ(p.Tekst.ToString(), "   "); // blanks as a value are kept
    ASSERT_EQ(p.Jednostki.Count(), 1);
    EXPECT_EQ(p.Jednostki.Items(0)->Nazwa.ToString(), "x");
}

// OnPropertyLoading can skip single properties by name: ID is skipped here, while EXID is read.
TEST(XMLSerializerRead, LoadingEventsCanSkip) {
    auto s = CreateProgramSerializer(nullptr);
    s->OnPropertyLoading = [](TXMLSerializer&, TPersistent*, const std::string&,
                              const std::string& name, TXMLNode,
                              bool& skip) { skip = name == "ID"; };
    std::vector<std::string> loaded;
    // OnObjectLoad fires once an object is finished, innermost first: the item, then the
    // collection, then the product.
    s->OnObjectLoad = [&](TXMLSerializer&, TPersistent*, const std::string& name, TXMLNode) {
        loaded.push_back(name);
    };
    TTestProduct p;
    Load(p,
         ProductFile(Prop("ID", "Integer", "1") + Prop("EXID", "String", "e") + Units({{1, "u"}})),
         s.get());
    EXPECT_TRUE(p.ID.IsEmpty());
    EXPECT_EQ(p.EXID.ToString(), "e");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Item_1", "Jednostki", "TTestProduct"}));

    // Skipping in OnObjectLoading leaves the object's properties unread, yet LoadObject still
    // returns the matched element.
    s->OnObjectLoading = [](TXMLSerializer&, TPersistent*, const std::string&, TXMLNode,
                            bool& skip) { skip = true; };
    TTestProduct q;
    EXPECT_NE(Load(q, ProductFile(Prop("EXID", "String", "e")), s.get()), nullptr);
    EXPECT_TRUE(q.EXID.IsEmpty());
}

// Each refused document throws EXMLParseError with a non-empty message. The serializer keeps the
// document loaded before it, so the product still reads ID 1 from the good file and no EXID from
// any refused one.
TEST(XMLSerializerRead, RefusedFilesLeaveTheDocument) {
    TempDir dir;
    const std::string good = ProductFile(Prop("ID", "Integer", "1"));
    // In the nested entity case each level repeats the one below ten times. So i would expand to
    // 10 × 10^8 = 10^9 characters.
    const std::pair<const char*, std::string> refused[] = {
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE classes [<!ENTITY xxe SYSTEM "
         "\"file:///etc/hostname\">]>\n"
         "<classes><class classname=\"TTestProduct\" name=\"TTestProduct\"><properties>"
         "<property name=\"EXID\" type=\"String\">&xxe;</property></properties></class></classes>"},
        {"external parameter entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE classes [<!ENTITY % p "
                                      "SYSTEM \"http://127.0.0.1:1/x.dtd\"> %p;]>"
                                      "\n<classes/>"},
        {"entity bomb",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE classes [\n <!ENTITY a \"aaaaaaaaaa\">\n"
         " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n <!ENTITY c "
         "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
         " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n <!ENTITY e "
         "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
         " <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n <!ENTITY g "
         "\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
         " <!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n <!ENTITY i "
         "\"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">\n"
         "]>\n<classes>&i;</classes>\n"},
        {"not well-formed", "<?xml version=\"1.0\"?>\n<classes>\n<class>\n</classes>\n"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"X-NO-SUCH-CODE\"?><classes/>"},
        {"empty file", ""},
    };
    for (const auto& [what, bytes] : refused) {
        auto s = CreateProgramSerializer(nullptr);
        WriteFileBytes(dir / "good.xml", good);
        WriteFileBytes(dir / "bad.xml", bytes);
        // The good file is loaded afresh before each case, so the check after the failure shows
        // only what that failure left behind.
        ASSERT_TRUE(s->LoadFromFile((dir / "good.xml").string()));
        try {
            s->LoadFromFile((dir / "bad.xml").string());
            ADD_FAILURE() << what << ": loaded";
        } catch (const EXMLParseError& e) {
            EXPECT_STRNE(e.what(), "") << what;
        }
        TTestProduct p;
        ASSERT_NE(s->LoadObject(&p, p.ClassName()), nullptr) << what;
        EXPECT_EQ(p.ID.ToInt(), 1) << what;
        EXPECT_TRUE(p.EXID.IsEmpty()) << what;
    }
}

// An entity declared inside the document is expanded, and the &amp; in its text becomes a plain
// ampersand.
TEST(XMLSerializerRead, InternalEntitiesAreRead) {
    TTestProduct p;
    Load(
        p,
        "<?xml version=\"1.0\"?>\n<!DOCTYPE classes [<!ENTITY co \"Comarch &amp; Co\">]>\n"
        "<classes><class classname=\"TTestProduct\" name=\"TTestProduct\"><properties>"
        "<property name=\"EXID\" type=\"String\">[&co;]</property></properties></class></classes>");
    EXPECT_EQ(p.EXID.ToString(), "[Comarch & Co]");
}

// A property given twice in one object or collection item cannot say which
// value is meant: the load ends before anything is set, naming the property,
// the object and the file. Repeated elements the reader skips do not count.
TEST(XMLSerializerRead, APropertyGivenTwiceEndsTheLoad) {
    TempDir dir;
    struct Case {
        const char* What;
        std::string File;
        const char* Property; // the repeated property; empty: the load succeeds
        const char* Object;
    };
    // EXID and exid count as the same name, and an empty first element still counts. A repeat
    // inside a collection item gives Item_1 as the object in the message.
    const Case cases[] = {
        {"object",
         ProductFile(Prop("EXID", "String", "A") + Prop("ID", "Integer", "1") +
                     Prop("EXID", "String", "B")),
         "EXID", "TTestProduct"},
        {"other letter case",
         ProductFile(Prop("EXID", "String", "A") + Prop("exid", "String", "B")), "EXID",
         "TTestProduct"},
        {"empty first element",
         ProductFile(Prop("EXID", "String", "") + Prop("EXID", "String", "B")), "EXID",
         "TTestProduct"},
        {"collection item",
         ProductFile(Prop("ID", "Integer", "1") +
                     "<property name=\"Jednostki\" type=\"Object\" class=\"TTestUnits\">"
                     "<class classname=\"TTestUnits\" name=\"Jednostki\"><customdata>"
                     "<class classname=\"TTestUnitItem\" name=\"Item_1\"><properties>" +
                     Prop("Nazwa", "String", "szt") + Prop("Nazwa", "String", "kg") +
                     "</properties></class></customdata></class></property>\n"),
         "Nazwa", "Item_1"},
        {"unknown and read-only names",
         ProductFile(Prop("Brak_Takiej", "String", "A") + Prop("Brak_Takiej", "String", "B") +
                     Prop("Total", "Integer", "1") + Prop("Total", "Integer", "2")),
         "", ""},
    };
    for (const Case& c : cases) {
        // The same path is rewritten for each case, and the expected message names it.
        const std::string path = (dir.Path() / "plik.xml").string();
        WriteFileBytes(path, c.File);
        auto s = CreateProgramSerializer(nullptr);
        ASSERT_TRUE(s->LoadFromFile(path)) << c.What;
        TTestProduct p;
        p.EXID = "przed";
        if (std::string(c.Property).empty()) {
            EXPECT_NE(s->LoadObject(&p, p.ClassName()), nullptr) << c.What;
            continue;
        }
        try {
            s->LoadObject(&p, p.ClassName());
            ADD_FAILURE() << c.What << ": loaded";
        } catch (const EXSDuplicatePropertyException& e) {
            EXPECT_EQ(e.PropertyName(), c.Property) << c.What;
            EXPECT_EQ(std::string(e.what()), std::string("Właściwość \"") + c.Property +
                                                 "\" występuje więcej niż raz w obiekcie " +
                                                 c.Object + " pliku " + path)
                << c.What;
        }
        EXPECT_EQ(p.EXID.ToString(), "przed") << c.What << ": nothing is set";
    }
}

// Only a regular file is read: a FIFO (which would block the open until a
// writer came), a device or a directory is an error naming the path; a
// symbolic link to a regular file is read through.
TEST(XMLSerializerRead, LoadFromFileReadsOnlyRegularFiles) {
    TempDir dir;
    WriteFileBytes(dir.Path() / "good.xml", ProductFile(Prop("ID", "Integer", "5")));
    std::filesystem::create_symlink(dir.Path() / "good.xml", dir.Path() / "link.xml");
    auto s = CreateProgramSerializer(nullptr);
    ASSERT_TRUE(s->LoadFromFile((dir.Path() / "link.xml").string()));
    TTestProduct p;
    ASSERT_NE(s->LoadObject(&p, p.ClassName()), nullptr);
    EXPECT_EQ(p.ID.ToInt(), 5);

    // mkfifo makes a named pipe. The device case is a link to /dev/null, so the file type is
    // judged after following links and reported as a character device.
    ASSERT_EQ(mkfifo((dir.Path() / "fifo.xml").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir.Path() / "device.xml");
    std::filesystem::create_directory(dir.Path() / "dir.xml");
    for (const auto& [name, kind] :
         {std::pair{"fifo.xml", "kolejka FIFO"}, std::pair{"device.xml", "urządzenie znakowe"},
          std::pair{"dir.xml", "katalog"}}) {
        const std::string path = (dir.Path() / name).string();
        try {
            s->LoadFromFile(path);
            ADD_FAILURE() << name << ": loaded";
        } catch (const EXSSerializationException& e) {
            // The message names the path and the kind of file that was found.
            EXPECT_EQ(std::string(e.what()), "Nie można odczytać pliku " + path +
                                                 ": nie jest zwykłym plikiem (" + kind + ")");
        }
    }
    // A file the parser refuses is named with its line.
    WriteFileBytes(dir.Path() / "bad.xml",
                   "<?xml version=\"1.0\"?>\n<classes>\n<class>\n</classes>\n");
    try {
        s->LoadFromFile((dir.Path() / "bad.xml").string());
        ADD_FAILURE() << "bad.xml loaded";
    } catch (const EXMLParseError& e) {
        EXPECT_TRUE(
            std::string(e.what()).starts_with("Plik " + (dir.Path() / "bad.xml").string() +
                                              " nie jest poprawnym dokumentem XML: wiersz 4: "))
            << e.what();
    }
}
