// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The interface texts of the two languages, "ru" and "en": 17 menu texts, 80
// captions and 33 messages each, numbered as everywhere else in the program.
// Each lookup returns the empty text for a number outside its table, for a
// number the table does not use, and for a language other than "ru" and "en".
QString getCap(const QString &lang, int id);
QString getMenu(const QString &lang, int id);
QString getMsg(const QString &lang, int id);

// The messages by name; each stands for its number in the message tables.
// Questions are asked with Yes and No, the rest shown with OK.
enum class Msg {
    SaveAccount = 0,   // question: save the profile
    SaveTemplate = 1,  // question: the captions to the group template
    MoveGroupUp = 2,   // question
    MoveGroupDown = 3, // question
    AccountNameEmpty = 4,
    TemplateSaved = 6,
    NoGroupSelected = 7,
    SettingsSaved = 8,
    GroupNotEditable = 9,
    EnterGroupName = 10,
    GroupNotDeletable = 11,
    DeleteGroup = 12,      // question
    GeneratePassword = 13, // question
    DeleteAccount = 14,    // question
    NoAccountSelected = 15,
    NewFileLosesData = 16, // question: a new container replaces the open one
    EnterFieldValue = 17,
    AddValueToName = 18, // question
    NoFileSelected = 21,
    PasswordNotSet = 22,
    FileNotFound = 23,
    IncorrectPassword = 25,
    EnterBothPasswords = 26,
    PasswordsDiffer = 27,
    PasswordTooShort = 28, // question: go on with a short master password
    ExportToText = 29,     // question
    PasswordChanged = 30,
    MoveAccounts = 31, // question
    GroupChanged = 32,
};
QString getMsg(const QString &lang, Msg id);

// "ru" for a locale name of Russian, Bashkir, Sakha or Tatar as used in Russia
// (ru_RU, ba_RU, sah_RU, tt_RU, with any ".codeset" or "@modifier"), else "en".
QString LanguageFromLocale(const QString &locale);

// The system language by that rule, from LC_ALL, else LC_MESSAGES, else LANG
// (the first one that is set and not empty).
QString SystemLanguage();
