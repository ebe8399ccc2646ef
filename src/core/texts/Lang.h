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

// The captions by name; each stands for its number in the caption tables.
enum class Cap {
    AccountsTab = 0,
    NewAccountTab = 1,
    OptionsTab = 2,
    AboutTab = 3,
    Welcome = 4,
    OpenContainerTitle = 5,
    NewAccountTitle = 7,
    NewAccountSelectGroup = 8,
    OptionsTitle = 9,
    ChangePasswordTitle = 10,
    AboutTitle = 12,
    Options = 13,
    ChangePassword = 14,
    Apply = 16,
    AccountName = 17,
    Notes = 18,
    CreateAccount = 19,
    EditAccount = 20,
    DeleteAccount = 21,
    AddGroup = 22,
    EditGroup = 23,
    DeleteGroup = 24,
    MoveUp = 25,
    MoveDown = 26,
    SaveAccount = 27,
    AddRow = 28,
    SaveTemplate = 29,
    GeneratePassword = 30,
    MoveRowUp = 31,
    MoveRowDown = 32,
    DeleteRow = 33,
    OpenAtStart = 34,
    StayOnTop = 35,
    UseDefaultCaptions = 36,
    CloseAfter = 37,
    IdleMinutes = 38,
    TreeExpanded = 39,
    ShowNotes = 40,
    PasswordOf = 41,
    PasswordChars = 42,
    SpecialChars = 43,
    EditSelectedAccount = 44,
    MoveAccounts = 45,
    SelectMoveGroup = 46,
    SelectContainerFile = 47,
    Password = 48,
    ChooseFile = 49,
    OpenFile = 50,
    Version = 52,
    NewPassword = 53,
    ConfirmNewPassword = 54,
    SetPassword = 57,
    NewContainerFile = 58,
    SaveFile = 59,
    ConfirmPassword = 60,
    OpenPasswordFile = 61,
    CreatePasswordFile = 62,
    AccountWithoutGroup = 66,
    Add = 67,
    NewGroupName = 68,
    WhereToAdd = 69,
    AddIntoGroup = 70,
    GroupName = 71,
    DefaultCaptions = 72,
    Save = 73,
    ExportTitle = 74,
    SaveAsText = 75,
    AllGroups = 76,
    Group = 77,
    Account = 78,
    EditingAccount = 79,
};
QString getCap(const QString &lang, Cap id);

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
