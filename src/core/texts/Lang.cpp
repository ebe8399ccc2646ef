// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lang.h"

#include <QStringView>
#include <QtGlobal>

#include <initializer_list>
#include <iterator>
#include <span>

namespace {

// Entry n of a Russian table and entry n of the English table are the same text in the two languages. Numbers the
// program does not use hold the empty text, so every later entry keeps its number. Messages 16 and 28 break their
// second sentence onto a new line with LF followed by CR.

constexpr QStringView Menu_Russian[] = {
    /*  0 */ u"Файл",
    /*  1 */ u"Новый файл",
    /*  2 */ u"Открыть файл",
    /*  3 */ u"Сохранить файл",
    /*  4 */ u"Экспорт в текстовый файл",
    /*  5 */ u"Профили",
    /*  6 */ u"Новый профиль",
    /*  7 */ u"Редактирование профиля",
    /*  8 */ u"Список профилей",
    /*  9 */ u"Настройки",
    /* 10 */ u"Общие настройки",
    /* 11 */ u"Смена пароля",
    /* 12 */ {},
    /* 13 */ u"Язык интерфейса",
    /* 14 */ u"Справка",
    /* 15 */ u"Помощь",
    /* 16 */ u"О программе",
};
// The array takes its size from its entries, so one lost or added by mistake stops the build here.
// Two entries that trade places keep the count and go unnoticed; the numbers in the comments are
// only an aid for the eye.
static_assert(std::size(Menu_Russian) == 17);

// The position is the id: entry 5 here, "Accounts", answers to "Профили" in the Russian table.
// Entry 12 is empty in both and must stay, or "Language" would slip from 13 to 12.
constexpr QStringView Menu_English[] = {
    /*  0 */ u"File",
    /*  1 */ u"Create File",
    /*  2 */ u"Open File",
    /*  3 */ u"Save File",
    /*  4 */ u"Export",
    /*  5 */ u"Accounts",
    /*  6 */ u"New Account",
    /*  7 */ u"Edit Account",
    /*  8 */ u"Account List",
    /*  9 */ u"Setting",
    /* 10 */ u"Options",
    /* 11 */ u"Change Password",
    /* 12 */ {},
    /* 13 */ u"Language",
    /* 14 */ u"Help",
    /* 15 */ u"FAQ",
    /* 16 */ u"About",
};
// Lookup checks an id against the table of the chosen language alone, so equal counts are what
// make an id valid in both languages or in neither.
static_assert(std::size(Menu_English) == 17);

// Equal texts are not spare entries. Numbers 54 and 60 read the same in Russian but differ in
// English, "Confirm new password" and "Confirm password", so folding them into one would lose a
// distinction.
constexpr QStringView Cap_Russian[] = {
    /*  0 */ u"Мои профили",
    /*  1 */ u"Новый профиль",
    /*  2 */ u"Настройки",
    /*  3 */ u"О программе",
    /*  4 */ u"Начало работы",
    /*  5 */ u"Открыть файл-контейнер",
    /*  6 */ {},
    /*  7 */ u"Новый профиль",
    /*  8 */ u"Новый профиль : Выбор группы",
    /*  9 */ u"Настройки : Общие",
    /* 10 */ u"Настройки : Смена пароля",
    /* 11 */ {},
    /* 12 */ u"Информация о программе",
    /* 13 */ u"Общие настройки",
    /* 14 */ u"Смена пароля",
    /* 15 */ {},
    /* 16 */ u"Применить",
    /* 17 */ u"Название профиля",
    /* 18 */ u"Заметка",
    /* 19 */ u"Создать профиль",
    /* 20 */ u"Редактировать профиль",
    /* 21 */ u"Удалить профиль",
    /* 22 */ u"Добавить группу",
    /* 23 */ u"Изменить группу",
    /* 24 */ u"Удалить группу",
    /* 25 */ u"Переместить вверх",
    /* 26 */ u"Переместить вниз",
    /* 27 */ u"Сохранить профиль",
    /* 28 */ u"Добавить строку",
    /* 29 */ u"Сохранить шаблон профиля в настройках группы",
    /* 30 */ u"Сгенерировать пароль",
    /* 31 */ u"Переместить строку вверх",
    /* 32 */ u"Переместить строку вниз",
    /* 33 */ u"Удалить строку",
    /* 34 */ u"При запуске программы сразу открывать файл-контейнер.",
    /* 35 */ u"Запускать программу поверх других окон.",
    /* 36 */ u"Использовать заголовки полей по умолчанию:",
    /* 37 */ u"Закрывать программу при отсутствии активности через",
    /* 38 */ u"мин.",
    /* 39 */ u"Всегда развернутое дерево групп.",
    /* 40 */ u"Всегда показывать поле «Заметка».",
    /* 41 */ u"Генерировать пароль длиной",
    /* 42 */ u"симв.",
    /* 43 */ u"Включая специальные символы.",
    /* 44 */ u"Редактировать",
    /* 45 */ u"Переместить",
    /* 46 */ u"Выберите группу для перемещения",
    /* 47 */ u"Выберите файл",
    /* 48 */ u"Пароль",
    /* 49 */ u"Выбрать",
    /* 50 */ u"Открыть файл",
    /* 51 */ {},
    /* 52 */ u"Версия",
    /* 53 */ u"Новый пароль",
    /* 54 */ u"Повторите пароль",
    /* 55 */ {},
    /* 56 */ {},
    /* 57 */ u"Сменить пароль",
    /* 58 */ u"Новый файл-контейнер",
    /* 59 */ u"Сохранить файл",
    /* 60 */ u"Повторите пароль",
    /* 61 */ u"Открыть файл с паролями",
    /* 62 */ u"Создать файл с паролями",
    /* 63 */ {},
    /* 64 */ {},
    /* 65 */ {},
    /* 66 */ u"Без привязки к группе",
    /* 67 */ u"Добавить",
    /* 68 */ u"Название новой группы",
    /* 69 */ u"Куда добавить",
    /* 70 */ u"в группу",
    /* 71 */ u"Название группы",
    /* 72 */ u"Заголовки полей по умолчанию",
    /* 73 */ u"Сохранить",
    /* 74 */ u"Экспорт данных в текстовый файл",
    /* 75 */ u"Сохранить как текст",
    /* 76 */ u"Все группы",
    /* 77 */ u"Группа",
    /* 78 */ u"Профиль",
    /* 79 */ u"Редактирование профиля",
};
// The ids run from 0 to 79. A new caption belongs at the end of both tables, with both counts
// raised; one put in the middle would shift the ids after it, and raised counts would not reveal
// that.
static_assert(std::size(Cap_Russian) == 80);

// Entries 37 and 38 are two halves of one sentence around the number of minutes, and the languages
// divide it differently: the words about no activity stand in 37 in Russian and in 38 in English.
// Translate such a pair together; 41 and 42 form another around the password length. Entries 2 and
// 13 are both "Options" here but differ in Russian.
constexpr QStringView Cap_English[] = {
    /*  0 */ u"My Accounts",
    /*  1 */ u"New Account",
    /*  2 */ u"Options",
    /*  3 */ u"About",
    /*  4 */ u"Welcome",
    /*  5 */ u"Open the container file",
    /*  6 */ {},
    /*  7 */ u"New account",
    /*  8 */ u"New account : Select group",
    /*  9 */ u"Setting : Options",
    /* 10 */ u"Setting : Change password",
    /* 11 */ {},
    /* 12 */ u"About program",
    /* 13 */ u"Options",
    /* 14 */ u"Change password",
    /* 15 */ {},
    /* 16 */ u"Apply",
    /* 17 */ u"Account name",
    /* 18 */ u"Notes",
    /* 19 */ u"Create account",
    /* 20 */ u"Edit account",
    /* 21 */ u"Delete account",
    /* 22 */ u"Add group",
    /* 23 */ u"Edit group",
    /* 24 */ u"Delete group",
    /* 25 */ u"Move up",
    /* 26 */ u"Move down",
    /* 27 */ u"Save account",
    /* 28 */ u"Add row",
    /* 29 */ u"Save template",
    /* 30 */ u"Generate password",
    /* 31 */ u"Move row up",
    /* 32 */ u"Move row down",
    /* 33 */ u"Delete row",
    /* 34 */ u"When the program starts, immediately open the container file.",
    /* 35 */ u"Launch the program on top of other windows.",
    /* 36 */ u"Use default field headers:",
    /* 37 */ u"Close the program after",
    /* 38 */ u"minutes of no activity",
    /* 39 */ u"The group tree is always decompressed",
    /* 40 */ u"Always display the «Notes» field.",
    /* 41 */ u"Generate a password consisting of",
    /* 42 */ u"char.",
    /* 43 */ u"Including special characters",
    /* 44 */ u"Edit selected account",
    /* 45 */ u"Move accounts to other group",
    /* 46 */ u"Select a group to move accounts",
    /* 47 */ u"Select container file",
    /* 48 */ u"Password",
    /* 49 */ u"Choose File",
    /* 50 */ u"Open File",
    /* 51 */ {},
    /* 52 */ u"Version",
    /* 53 */ u"New password",
    /* 54 */ u"Confirm new password",
    /* 55 */ {},
    /* 56 */ {},
    /* 57 */ u"Set Password",
    /* 58 */ u"New container file",
    /* 59 */ u"Save File",
    /* 60 */ u"Confirm password",
    /* 61 */ u"Open the password file",
    /* 62 */ u"Create a password file",
    /* 63 */ {},
    /* 64 */ {},
    /* 65 */ {},
    /* 66 */ u"Account without group",
    /* 67 */ u"Add",
    /* 68 */ u"New group name",
    /* 69 */ u"Where to add",
    /* 70 */ u"Add into group",
    /* 71 */ u"Group name",
    /* 72 */ u"Default field headers",
    /* 73 */ u"Save",
    /* 74 */ u"Exporting data to text file",
    /* 75 */ u"Save As Text",
    /* 76 */ u"All groups",
    /* 77 */ u"Group",
    /* 78 */ u"Account",
    /* 79 */ u"Editing account",
};
// Compared with the same number as the Russian captions, so a caption added to one language alone
// fails to build once its own count is raised to match the other.
static_assert(std::size(Cap_English) == 80);

// Messages 16 and 28 are each written as two literals without a comma between them, which the
// compiler joins into one entry. A comma there would make two entries, move the later ids up by
// one and trip the count below.
constexpr QStringView Msg_Russian[] = {
    /*  0 */ u"Хотите сохранить профиль?",
    /*  1 */ u"Хотите сохранить шаблон профиля в настройках текущей группы?",
    /*  2 */ u"Переместить группу вверх?",
    /*  3 */ u"Переместить группу вниз?",
    /*  4 */ u"Не заполнено название профиля.",
    /*  5 */ {},
    /*  6 */ u"Шаблон профиля сохранен.",
    /*  7 */ u"Не выбрана группа.",
    /*  8 */ u"Настройки программы сохранены.",
    /*  9 */ u"Редактирование запрещено.",
    /* 10 */ u"Введите название группы.",
    /* 11 */ u"Удаление группы запрещено.",
    /* 12 */ u"Вы хотите удалить выбранную группу?",
    /* 13 */ u"Сгенерировать пароль?",
    /* 14 */ u"Вы хотите удалить выбранный профиль?",
    /* 15 */ u"Не выбран профиль.",
    /* 16 */ u"При создании нового файла текущие данные будут потеряны.\n\r"
             u"Хотите продолжить создание файла-контейнера?",
    /* 17 */ u"Введите значение поля.",
    /* 18 */ u"Добавить значение поля к названию профиля?",
    /* 19 */ {},
    /* 20 */ {},
    /* 21 */ u"Не выбран файл-контейнер.",
    /* 22 */ u"Не задан пароль.",
    /* 23 */ u"Файл не найден.",
    /* 24 */ {},
    /* 25 */ u"Неверный пароль.",
    /* 26 */ u"Введите оба пароля.",
    /* 27 */ u"Пароли не совпадают.",
    /* 28 */ u"Пароль слишком короткий (менее 6 символов).\n\r"
             u"Хотите продолжить?",
    /* 29 */ u"Сохранить все данные в текстовый файл?",
    /* 30 */ u"Пароль успешно изменен.",
    /* 31 */ u"Переместить выбранные профили?",
    /* 32 */ u"Выбранная группа изменена.",
};
static_assert(std::size(Msg_Russian) == 33);

// Message 28 carries its limit of 6 characters in its words, here and in the Russian table. It is
// not taken from a constant, so a different limit means editing both texts.
constexpr QStringView Msg_English[] = {
    /*  0 */ u"Do you want to save this account?",
    /*  1 */ u"Do you want to save the field names to the group template?",
    /*  2 */ u"Move the group up?",
    /*  3 */ u"Move the group down?",
    /*  4 */ u"Account name is empty.",
    /*  5 */ {},
    /*  6 */ u"The account template has been saved.",
    /*  7 */ u"No group selected.",
    /*  8 */ u"The program settings have been saved.",
    /*  9 */ u"Editing this group is not available.",
    /* 10 */ u"Enter a group name.",
    /* 11 */ u"Deleting this group is not available.",
    /* 12 */ u"Do you want to delete the selected group?",
    /* 13 */ u"Generate new password?",
    /* 14 */ u"Do you want to delete the selected account?",
    /* 15 */ u"No account selected.",
    /* 16 */ u"When you create a new file, the current data will be lost.\n\r"
             u"Do you want to continue creating the container file?",
    /* 17 */ u"Enter a field value.",
    /* 18 */ u"Do you want to add a field value to the account name?",
    /* 19 */ {},
    /* 20 */ {},
    /* 21 */ u"The container file is not selected.",
    /* 22 */ u"Password is not set.",
    /* 23 */ u"File not found.",
    /* 24 */ {},
    /* 25 */ u"Incorrect password.",
    /* 26 */ u"Please enter both passwords.",
    /* 27 */ u"Passwords do not match.",
    /* 28 */ u"The password chosen is too short (less than 6 characters).\n\r"
             u"Do you want to continue?",
    /* 29 */ u"Save all accounts info in a text file?",
    /* 30 */ u"Password changed successfully.",
    /* 31 */ u"Do you want to move the selected accounts?",
    /* 32 */ u"The selected group has been changed.",
};
// Ids 0 to 32. The unused numbers 5, 19, 20 and 24 count as entries too.
static_assert(std::size(Msg_English) == 33);

// Locale names read language[_territory][.codeset][@modifier]; language and territory alone decide.
constexpr QStringView RussianLocales[] = {u"ru_RU", u"ba_RU", u"sah_RU", u"tt_RU"};

// Picks the table by language, then the entry by number. The spans carry their own lengths, so the
// same code serves the tables of 17, 80 and 33 entries. Failure is reported by an empty string,
// not by an exception.
QString Lookup(const QString &lang, int id, std::span<const QStringView> russian, std::span<const QStringView> english)
{
    // Starts as an empty span. For a language other than exactly "ru" or "en", such as "de" or
    // "RU", it stays empty, and the range test below then turns down any id.
    std::span<const QStringView> table;
    if (lang == u"ru")
        table = russian;
    else if (lang == u"en")
        table = english;
    // The sign is tested before the cast, as a negative id has no unsigned counterpart. For the
    // menu, 16 passes and 17 gives an empty string.
    if (id < 0 || static_cast<std::size_t>(id) >= table.size())
        return QString();
    // Makes a QString of its own from the constant text. An unused number comes back empty as
    // well, so isEmpty() does not tell a caller whether the id was unused or out of range.
    return table[static_cast<std::size_t>(id)].toString();
}

} // namespace

QString getCap(const QString &lang, int id)
{
    // Both languages are handed over in the order Russian, English. The parameters have the same
    // type, so swapped tables would compile and show the wrong language.
    return Lookup(lang, id, Cap_Russian, Cap_English);
}

QString getMenu(const QString &lang, int id)
{
    return Lookup(lang, id, Menu_Russian, Menu_English);
}

QString getMsg(const QString &lang, int id)
{
    return Lookup(lang, id, Msg_Russian, Msg_English);
}

QString getCap(const QString &lang, Cap id)
{
    // The cast picks the overload that takes an int; passing id on unchanged would call this
    // function again without end. The enumerator's value is used as the table position, so the
    // enumeration and the tables must be renumbered together.
    return getCap(lang, static_cast<int>(id));
}

QString getMsg(const QString &lang, Msg id)
{
    // As with the captions, the numeric value of a Msg is its place in both message tables.
    return getMsg(lang, static_cast<int>(id));
}

// For "ru_RU.UTF-8" the loop stops at the dot, leaves "ru_RU" and the answer is "ru". The result
// is one of the two codes that Lookup knows, so it can be passed on as lang.
QString LanguageFromLocale(const QString &locale)
{
    // A view into locale, which outlives it here; shortening the name copies no text.
    QStringView name(locale);
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Whichever separator comes first ends the name, so a modifier without a codeset, as in
        // "ru_RU@x", is cut off too.
        if (name[i] == u'.' || name[i] == u'@') {
            name = name.first(i);
            break;
        }
    }
    for (QStringView russian : RussianLocales) {
        // The whole name has to match, case included: "tt_RU" gives "ru", while a bare "ru" or
        // "ru_UA" falls through to "en".
        if (name == russian)
            return QStringLiteral("ru");
    }
    // Also the answer for an empty name and for the plain locales "C" and "POSIX".
    return QStringLiteral("en");
}

QString SystemLanguage()
{
    // The order is the POSIX precedence for messages. The first variable with a value decides
    // alone: LC_ALL=C together with LANG=ru_RU.UTF-8 gives "en", without a look at LANG.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        // A variable set to an empty text counts as unset, and the next one is tried.
        if (!value.isEmpty())
            return LanguageFromLocale(value);
    }
    // With none of the three set, the empty name takes the ordinary path to "en", which keeps the
    // fallback language in one place.
    return LanguageFromLocale(QString());
}
