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
    {TText::NewFileCompatible, u"Совместимость со старыми версиями (слабая защита)",
     u"Compatible with older versions (weaker protection)"},
    {TText::PasswordUseStrong, u"Использовать сильную защиту", u"Use strong protection"},
    {TText::CompatibleNotice,
     u"Этот файл защищён по-старому, слабее. Чтобы перевести его на сильную защиту, задайте новый пароль "
     u"в «%1 → %2» с отметкой «%3».",
     u"This file uses the older, weaker protection. To convert it, set a new password in \u201c%1 \u2192 %2\u201d "
     u"with \u201c%3\u201d checked."},
    {TText::WrongPasswordOrDamaged, u"Неверный пароль, или файл повреждён.",
     u"Incorrect password, or the file is damaged."},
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
