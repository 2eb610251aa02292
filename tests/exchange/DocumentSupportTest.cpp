// What every document family shares: the kind tables, the messages about one
// document and their checks, the transaction of a save, and the
// stored-procedure components of the positions.
#include "support/FamilyFixture.h"

#include "core/ClassBuilder.h"
#include "db/DbError.h"
#include "db/QueryHelpers.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"
#include "exchange/SharedOperations.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace pelmora;
using core::LogLevel;
using core::Variant;
using exchange::TMessageEnding;

namespace {

// A document with the shared message steps made callable.
class TMessageDocument : public exchange::TDocumentObject {
    // Exposes the protected message helpers of TDocumentObject through using-declarations; only
    // LoadFromXML does real work, the other three persistence overrides go to NotImplemented.
    PELMORA_CLASS(TMessageDocument, exchange::TDocumentObject)
public:
    using TDocumentObject::BuildMessageTexts;
    using TDocumentObject::DocumentError;
    using TDocumentObject::DocumentMessage;
    using TDocumentObject::RequireNotEmpty;
    using TDocumentObject::RequireSet;
    bool LoadFromXML() override { return StandardLoadFromXML(); }
    bool SaveToXML() override { NotImplemented("SaveToXML"); }
    bool LoadFromDB() override { NotImplemented("LoadFromDB"); }
    bool SaveToDB() override { NotImplemented("SaveToDB"); }
};

// The class info is built once, on the first call, as a function-local static.
const core::TClassInfo& TMessageDocument::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TMessageDocument>();
    return info;
}

} // namespace

// Each sales kind carries its document type code, its product-info configuration code (-1 for both
// cash kinds), its procedure and result table names, and the word that starts its messages.
TEST(DocumentKinds, EveryKindWithItsCodesProceduresAndWord) {
    const exchange::TSalesKindInfo* fa = exchange::SalesKindInfo(exchange::zsFaktura);
    ASSERT_NE(fa, nullptr);
    EXPECT_EQ(fa->DocumentTypeCode, 104);
    EXPECT_EQ(fa->ProdInfoConfigCode, 101);
    EXPECT_STREQ(fa->DecodeTemplateProcedure, "dba.DecodeProdInfo_DefTemp_FA");
    EXPECT_STREQ(fa->EncodeProcedure, "dba.CodeProdInfo_PFA");
    EXPECT_STREQ(fa->ResultTable, "dba.ResultProdInfoFA");
    const struct {
        exchange::t_zlecenie_sp Kind;
        int Code, ProdInfo;
        const char* Word;
    } sales[] = {{exchange::zsZamowienie, 102, 100, "Zamówienie "},
                 {exchange::zsKasaPrzyjela, 105, -1, "Kasa przyjęła "},
                 {exchange::zsKorektaFaktury, 106, 102, "Faktura korygująca "},
                 {exchange::zsKasaWydala, 107, -1, "Kasa wydała "}};
    for (const auto& k : sales) {
        const exchange::TSalesKindInfo* info = exchange::SalesKindInfo(k.Kind);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->DocumentTypeCode, k.Code);
        EXPECT_EQ(info->ProdInfoConfigCode, k.ProdInfo);
        EXPECT_STREQ(info->KindWord, k.Word);
    }
    // A cash kind has an empty encode procedure name rather than a null pointer, so EXPECT_STREQ
    // can compare it with "".
    EXPECT_STREQ(exchange::SalesKindInfo(exchange::zsKasaPrzyjela)->EncodeProcedure, "");
    // zsUnDef and a kind value cast from 6 have no table entry and give nullptr.
    EXPECT_EQ(exchange::SalesKindInfo(exchange::zsUnDef), nullptr);
    EXPECT_EQ(exchange::SalesKindInfo(static_cast<exchange::t_zlecenie_sp>(6)), nullptr);

    const std::pair<exchange::t_dokument_mag, const char*> warehouse[] = {
        {exchange::dmPrzyjecieMM, "Przyjęcie miedzymagazynowe "},
        {exchange::dmWydanieMM, "Wydanie miedzymagazynowe "},
        {exchange::dmWydanieZMagazynu, "Wydanie z magazynu "},
        {exchange::dmPrzyjecieZew, "Przyjęcie zewnętrzne "},
        {exchange::dmReklamacja, "Reklamacja "},
        {exchange::dmZatowarowanie, "Zatowarowanie "}};
    // Warehouse kinds have consecutive type codes from 201 in the order of the table above,
    // dmPrzyjecieMM 201 up to dmZatowarowanie 206.
    int code = 201;
    for (const auto& [kind, word] : warehouse) {
        const exchange::TWarehouseKindInfo* info = exchange::WarehouseKindInfo(kind);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->DocumentTypeCode, code++);
        EXPECT_STREQ(info->KindWord, word);
    }
    EXPECT_EQ(exchange::WarehouseKindInfo(exchange::dmUnDef), nullptr);
    // KindNameOf gives the word in lower case with its trailing space kept, the form used inside
    // the "Dokument ... nie został ..." ending.
    EXPECT_EQ(exchange::KindNameOf("Faktura korygująca "), "faktura korygująca ");
    EXPECT_EQ(exchange::KindNameOf("Przyjęcie zewnętrzne "), "przyjęcie zewnętrzne ");
}

class DocumentSupport : public test::FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        // Must follow the base SetUp, which prepares the environment whose object context the
        // document uses.
        doc_.Context = &Environment().ObjectContext();
    }
    TMessageDocument doc_;
};

TEST_F(DocumentSupport, MessagesHaveThePrefixTheTextAndTheEnding) {
    // MessagePrefix is the kind word, "CRMID=" with the ID, " ERPID=" with the number, a space and
    // CRLF; KindName is the word in lower case.
    doc_.BuildMessageTexts("Faktura ", Variant(12), Variant("FA/1/2008"));
    EXPECT_EQ(doc_.MessagePrefix, "Faktura CRMID=12 ERPID=FA/1/2008 \r\n");
    EXPECT_EQ(doc_.KindName, "faktura ");
    // A message is the prefix, the text formatted from the arguments, then for an ending other
    // than None a CRLF and "Dokument " plus KindName plus "nie został" and the ending's verb;
    // KindName's trailing space separates the words.
    EXPECT_EQ(doc_.DocumentMessage("Nie znaleziono dokumentu o ID %s", TMessageEnding::Loaded,
                                   {"15"}),
              "Faktura CRMID=12 ERPID=FA/1/2008 \r\nNie znaleziono dokumentu o ID 15\r\n"
              "Dokument faktura nie został załadowany");
    // %.2f formats 2.5 as "2,50": numbers take a decimal comma.
    EXPECT_EQ(doc_.DocumentMessage("Cena %.2f", TMessageEnding::Added, {2.5}),
              "Faktura CRMID=12 ERPID=FA/1/2008 \r\nCena 2,50\r\nDokument faktura nie został "
              "dodany");
    EXPECT_EQ(doc_.DocumentMessage("x", TMessageEnding::Updated),
              "Faktura CRMID=12 ERPID=FA/1/2008 \r\nx\r\nDokument faktura nie został uaktualniony");
    // None adds nothing after the text, not even a CRLF.
    EXPECT_EQ(doc_.DocumentMessage("x", TMessageEnding::None),
              "Faktura CRMID=12 ERPID=FA/1/2008 \r\nx");
    // A document still to be inserted has no ID.
    doc_.BuildMessageTexts("Wydanie z magazynu ", Variant(), Variant("WZ/7/2008"));
    EXPECT_EQ(doc_.MessagePrefix, "Wydanie z magazynu CRMID= ERPID=WZ/7/2008 \r\n");
}

// RequireSet fails only on an unset or Null value; RequireNotEmpty also fails on "", while " " and
// 0 pass both. Each failing check logs one error, so the log must hold exactly the 2+2+1 = 5
// failures counted below.
TEST_F(DocumentSupport, UnsetAndEmptyAreTwoChecks) {
    doc_.BuildMessageTexts("Reklamacja ", Variant(3), Variant("R/3"));
    // Errors logged before this point are skipped by counting from here.
    const size_t from = EntryCount();
    const struct {
        Variant Value;
        bool Set, NotEmpty;
    } cases[] = {
        {Variant(), false, false},        {Variant::Null(), false, false},
        {Variant(""), true, false},       {Variant(" "), true, true},
        {Variant(0), true, true},         {Variant("R/3"), true, true},
    };
    int failures = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(doc_.RequireSet(c.Value, "Numer", TMessageEnding::Added), c.Set);
        EXPECT_EQ(doc_.RequireNotEmpty(c.Value, "Numer", TMessageEnding::Added), c.NotEmpty);
        failures += !c.Set + !c.NotEmpty;
    }
    const std::vector<std::string> errors = Errors(from);
    ASSERT_EQ(errors.size(), static_cast<size_t>(failures));
    // The first error comes from RequireSet on the unset value and carries the prefix, the field
    // message and the Added ending "dodany".
    EXPECT_EQ(errors[0], "Reklamacja CRMID=3 ERPID=R/3 \r\nPole \"Numer\" nie może być puste\r\n"
                         "Dokument reklamacja nie został dodany");
}

// InTransaction returns the callback's result, commits only on true, rolls back on false, and on
// an exception rolls back and lets it pass; no outcome leaves a transaction open.
TEST_F(DocumentSupport, TransactionCommitsOnTrueAndRollsBackOnFalseOrFailure) {
    // Counts the marker rows, so each outcome reads as 0 or 1.
    auto rows = [this] { return Count(Crm(), "dba.SYS_REGISTRY", "RES_ENTRY_NAME = 'tx'"); };
    auto insert = [this] {
        Crm().Execute("insert into dba.SYS_REGISTRY (RES_ENTRY_NAME, RES_ENTRY_VALUE) values "
                      "('tx', '1')");
    };
    EXPECT_FALSE(db::InTransaction(Crm(), [&] {
        insert();
        return false;
    }));
    EXPECT_EQ(rows(), 0);
    EXPECT_THROW(db::InTransaction(Crm(),
                                   [&]() -> bool {
                                       insert();
                                       throw std::runtime_error("w połowie");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(rows(), 0);
    // After the rethrow the connection is out of its transaction, so the next InTransaction starts
    // a fresh one.
    EXPECT_FALSE(Crm().InTransaction());
    EXPECT_TRUE(db::InTransaction(Crm(), [&] {
        insert();
        return true;
    }));
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(Crm().InTransaction());
    EXPECT_TRUE(Errors().empty()) << "no message of its own";
}

// Each registered procedure records its name and its parameters as "Name=Value" in list order, so
// the checks see which procedure ran with what.
TEST_F(DocumentSupport, ProcedureComponentsArePointedAtTheWantedProcedure) {
    struct Call {
        std::string Procedure;
        std::vector<std::string> Params;
    };
    std::vector<Call> calls;
    for (const char* name : {"dba.DecodeProdInfo_DefTemp_FA", "dba.DecodeProdInfo_DefTemp_DM",
                             "dba.CodeProdInfo_PIG"})
        Crm().RegisterProcedure(name, [&calls, name](db::Connection&, db::ParamList& params) {
            Call c{name, {}};
            for (const db::Param& p : params.Items())
                c.Params.push_back(p.Name + "=" + p.Value.ToString());
            calls.push_back(c);
        });
    exchange::TProdInfoProcedures& procs = Dm().ProdInfo();
    // Before any run the template component points at the DM procedure, its name given without the
    // dba. schema.
    EXPECT_EQ(procs.Template.ProcedureName(), "DecodeProdInfo_DefTemp_DM");

    // Two runs with the same name each reach the procedure, and a run with another name repoints
    // the component; four runs give four calls.
    procs.RunTemplate("dba.DecodeProdInfo_DefTemp_FA", 101);
    procs.RunTemplate("dba.DecodeProdInfo_DefTemp_FA", 101);
    procs.RunTemplate("dba.DecodeProdInfo_DefTemp_DM", 100);
    // RunEncode passes the type as TypUI and the document ID as DokumentID, in that order:
    // calls[3] reads TypUI=100, DokumentID=33.
    procs.RunEncode("dba.CodeProdInfo_PIG", 100, Variant(33));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Params, std::vector<std::string>{"TypUI=101"});
    EXPECT_EQ(calls[2].Procedure, "dba.DecodeProdInfo_DefTemp_DM");
    EXPECT_EQ(calls[3].Params, (std::vector<std::string>{"TypUI=100", "DokumentID=33"}));

    // The same name keeps the parameters as they are; another name adds them anew.
    procs.Encode.AddParam("Dodatkowy");
    exchange::TProdInfoProcedures::PointAt(procs.Encode, "dba.CodeProdInfo_PIG",
                                           {"TypUI", "DokumentID"});
    // Same procedure name: the three parameters stay, the extra one included.
    EXPECT_EQ(procs.Encode.Params().Count(), 3u);
    exchange::TProdInfoProcedures::PointAt(procs.Encode, "dba.CodeProdInfo_PFA",
                                           {"TypUI", "DokumentID"});
    // Another name: the list is rebuilt from the two given names, so the extra one is gone.
    EXPECT_EQ(procs.Encode.Params().Count(), 2u);
    // A procedure that is not registered makes the call raise DbError.
    EXPECT_THROW(procs.RunEncode("dba.CodeProdInfo_BRAK", 101, Variant(1)), db::DbError)
        << "a procedure the CRM does not have";
}
