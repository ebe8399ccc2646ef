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
    {TText::NoFileToRekey,
     u"У нового контейнера ещё нет файла, поэтому менять пароль нечему. Пароль задаётся, когда контейнер "
     u"сохраняется в первый раз.",
     u"The new container has no file yet, so there is no password to change. Its password is set when the "
     u"container is saved for the first time."},
    {TText::PasswordTooLong, u"Пароль длиннее %1 символов. Введите пароль не длиннее %1 символов.",
     u"The password is longer than %1 characters. Please enter a password of at most %1 characters."},
    {TText::TemplateGroupGone, u"Выбранной группы больше нет. Шаблон профиля не сохранён.",
     u"The selected group no longer exists. The account template has not been saved."},
    {TText::UnknownError, u"Неизвестная ошибка.", u"Unknown error."},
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
