#include "OwnTexts.h"

#include <iterator>

namespace {

struct TTextRow
{
    TText Id;
    const char16_t *Russian;
    const char16_t *English;
};

// One row per id, in the order of the enum.
constexpr TTextRow Rows[] = {
    {TText::SpinIncrease, u"Увеличить", u"Increase"},
    {TText::SpinDecrease, u"Уменьшить", u"Decrease"},
};

constexpr bool RowsInEnumOrder()
{
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        if (static_cast<std::size_t>(Rows[i].Id) != i)
            return false;
    }
    return true;
}
static_assert(RowsInEnumOrder(), "OwnTexts: one row per id, in the order of TText");
static_assert(std::size(Rows) == static_cast<std::size_t>(TText::Count), "OwnTexts: a row for every id");

} // namespace

QString getText(const QString &lang, TText id)
{
    const auto index = static_cast<std::size_t>(id);
    if (index >= std::size(Rows))
        return QString();
    const TTextRow &row = Rows[index];
    return QString::fromUtf16(lang == u"ru" ? row.Russian : row.English);
}
