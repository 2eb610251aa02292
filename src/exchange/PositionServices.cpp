/*
 * Runs the shared position steps on top of the shared lookups and the family's queries. Each
 * failed lookup reports through the caller's TPositionError and answers nullopt or false, so the
 * message texts and their prefix stay with the caller.
 */
#include "exchange/PositionServices.h"

#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/SharedOperations.h"

namespace pelmora::exchange {

namespace {

constexpr const char* MsgNoProduct = "Nie znaleziono produktu o EXID %s";
constexpr const char* MsgNoUnit = "Nie znaleziono jednostki o EXID %s";

} // namespace

std::optional<core::Variant> TPositionServices::FindVatRate(int category, const std::string& key,
                                                            const TVatMessages& messages,
                                                            const TPositionError& error) const {
    int entry = 0;
    // The lookup compares the upper-cased stored key with the one it is
    // given: upper-cased here too, so that a key written in small letters
    // (the exempt rate's "zwolnione") is found.
    if (!Shared.DictionaryIdByExid(category, core::UpperCase(key), entry)) {
        error(messages.NoEntry, key);
        return std::nullopt;
    }
    // The entry id found by the dictionary lookup becomes the SloId parameter, and only SLO_NUM1
    // of the first row is read.
    std::optional<core::Variant> value = db::FirstFieldValue(
        Queries.VatRate, {{"SloKateg", category}, {"SloId", entry}}, "SLO_NUM1");
    // An entry without its numeric rate is no rate either.
    if (!value || value->IsNull()) {
        error(messages.NoRate, key);
        return std::nullopt;
    }
    return value;
}

bool TPositionServices::ResolveProductAndUnit(const core::Variant& productExid,
                                              core::Variant& productId,
                                              const core::Variant& unitExid, core::Variant& unitId,
                                              const TPositionError& error) const {
    int product = 0;
    if (!Shared.ProductIdByExid(productExid.ToString(), product)) {
        error(MsgNoProduct, productExid);
        return false;
    }
    // productId is written before the unit lookup, so when the unit is missing the caller still
    // holds the resolved product id.
    productId = product;
    int unit = 0;
    if (!Shared.UnitIdByExid(unitExid.ToString(), unit)) {
        error(MsgNoUnit, unitExid);
        return false;
    }
    unitId = unit;
    return true;
}

std::optional<double> TPositionServices::BaseUnitFactor(int productId, int unitId) const {
    const std::optional<core::Variant> base =
        db::FirstFieldValue(Queries.BaseUnit, {{"TowarId", productId}}, "TO3_ID_JEDN_PODST");
    if (!base || base->IsNull())
        return std::nullopt;
    // The base unit needs no factor row, because a quantity in it is already in base units.
    if (base->ToInt() == unitId)
        return 1.0;
    // For any other unit, the product-unit row's TJD_DEC1 is the factor. A row holding 12 gives
    // 12.0, and a missing row or a null value gives nullopt.
    const std::optional<core::Variant> factor = db::FirstFieldValue(
        Queries.UnitFactor, {{"TowarId", productId}, {"JednostkaId", unitId}}, "TJD_DEC1");
    if (!factor || factor->IsNull())
        return std::nullopt;
    return factor->ToDouble();
}

TPriceTexts TPositionServices::PriceTexts(double discount, const std::function<double()>& price,
                                          const std::function<double()>& surchargedPrice) const {
    // Only the chosen callback runs, and a discount of 0 counts as a discount, using price(). A
    // discount of -5 writes "0" and the result of surchargedPrice().
    if (discount >= 0)
        return {Shared.DotText(discount), Shared.DotText(price())};
    return {Shared.DotText(0), Shared.DotText(surchargedPrice())};
}

} // namespace pelmora::exchange
