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
    {TText::AboutLicence,
     u"Это свободная программа: её можно распространять и изменять на условиях Стандартной общественной "
     u"лицензии GNU (GNU GPL) версии 3 или, по вашему выбору, любой более поздней версии, как её публикует "
     u"Фонд свободного программного обеспечения.\n\n"
     u"Программа распространяется в надежде, что она будет полезной, но БЕЗ КАКИХ-ЛИБО ГАРАНТИЙ, даже без "
     u"подразумеваемой гарантии ТОВАРНОЙ ПРИГОДНОСТИ или ПРИГОДНОСТИ ДЛЯ ОПРЕДЕЛЁННОЙ ЦЕЛИ. Подробности — в "
     u"тексте лицензии, который поставляется вместе с программой (файл LICENSE, "
     u"/usr/share/common-licenses/GPL-3).",
     u"This program is free software: you can redistribute it and/or modify it under the terms of the GNU "
     u"General Public License as published by the Free Software Foundation, either version 3 of the License, "
     u"or (at your option) any later version.\n\n"
     u"This program is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even "
     u"the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the licence text that "
     u"comes with the program (the file LICENSE, /usr/share/common-licenses/GPL-3) for details."},
    {TText::HelpNotInstalled, u"Страницы справки не установлены.", u"The help pages are not installed."},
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
    {TText::TooLargeToSave,
     u"Контейнер слишком велик для сохранения: его текст длиной %1 символов, а файл контейнера вмещает не более %2.",
     u"The container is too large to be saved: its text is %1 characters long, and a container file holds at most "
     u"%2."},
    {TText::NoFreeFieldId, u"В контейнере не осталось свободных номеров полей.",
     u"No free field id is left in the container."},
    {TText::NoFreeGroupId, u"В контейнере не осталось свободных номеров групп.",
     u"No free group id is left in the container."},
    {TText::RandomSourceFailed, u"Системный источник случайных чисел не сработал: %1",
     u"The system's random source failed: %1"},
    {TText::ExportAccessNotKept,
     u"Не удаётся записать файл %1: не получается закрыть к нему доступ другим пользователям: %2",
     u"Cannot write the file %1: other users' access to it cannot be removed: %2"},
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
