// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Texts of this program that the interface tables (getCap, getMenu, getMsg)
// do not hold: notices and errors added beside them. Every text has a Russian
// and an English form, so nothing the user sees is English only under the
// Russian interface. New texts get an id here and a row in OwnTexts.cpp.
enum class TText {
    SpinIncrease,    // hint of a spinner's up arrow
    SpinDecrease,    // hint of a spinner's down arrow
    DefaultCaptions, // the default captions of a new profile, the default of Set3Edit1

    // kestrova-cli and import/export: messages, prompts and help
    CliNotAContainer,
    CliFileExists,
    CliCannotWriteFile,
    CliCannotWriteOutput,
    CliCannotReadPassword,
    CliPasswordTooLong,
    CliCannotReadFile,
    CliPasswordFileUnreadable,
    CliPasswordFileMode,
    CliBadPasswordFd,
    CliPasswordOptionsTwice,
    CliNoProfile,
    CliAmbiguousProfile,
    CliNoGroup,
    CliAmbiguousGroup,
    CliGroupExists,
    CliProfileExists,
    CliBadField,
    CliNoFreeRow,
    CliNoField,
    CliFieldEmpty,
    CliBadLength,
    CliBadTimeout,
    CliBadFormat,
    CliNoClipboardTool,
    CliClipboardFailed,
    CliExportWarning,
    CliImportSummary,
    CliImportUnknownColumns,
    CliImportIgnoredColumns,
    CliImportAttachments,
    CliImportDryRun,
    CliNoCommand,
    CliUnknownCommand,
    CliWrongArguments,
    CliOptionsHeading,
    CliUsage,
    CliCommandUsage,
    CliHelpHelp,
    CliHelpPasswordFile,
    CliHelpPasswordFd,
    CliHelpQuiet,
    CliHelpFormat,
    CliHelpPickGroup,
    CliHelpList,
    CliHelpShow,
    CliHelpSearch,
    CliHelpSearchValues,
    CliHelpSearchGroup,
    CliHelpExport,
    CliHelpOutput,
    CliHelpImport,
    CliHelpImportFormat,
    CliHelpDryRun,
    CliHelpNew,
    CliHelpCompatible,
    CliHelpPasswd,
    CliHelpStrong,
    CliHelpInfo,
    CliHelpAdd,
    CliHelpAddGroup,
    CliHelpField,
    CliHelpFieldStdin,
    CliHelpNoteStdin,
    CliHelpGenerateField,
    CliHelpLength,
    CliHelpSpecial,
    CliHelpEdit,
    CliHelpRename,
    CliHelpRemoveField,
    CliHelpRemove,
    CliHelpMove,
    CliHelpMakeGroup,
    CliHelpRemoveGroup,
    CliHelpGenerate,
    CliHelpClip,
    CliHelpTimeout,
    ImportCaptionUrl,
    ImportCaptionOtp,
    ImportUntitled,
    ImportNoHeader,
    ImportNotAnObject,
    ImportUnreadable,
    ImportEncrypted,
    ImportProtected,
    ImportTooLarge,
    // About page and help
    AboutLicence,     // the licence, below the version on the About page
    HelpNotInstalled, // the help command finds no page
    // Main window: notices and errors of the window's own
    NoFileToRekey,     // a password change with no container file yet
    PasswordTooLong,   // a master password over the limit; %1 is the limit
    TemplateGroupGone, // a template saved for a group that no longer exists
    UnknownError,      // an error that carries no text

    // Errors of the core the window shows; %1, %2 as each row says
    TooLargeToSave,      // %1 the container's text length, %2 the most a file holds
    NoFreeFieldId,       // no field id left for a profile's fields
    NoFreeGroupId,       // no group id left for a new group
    RandomSourceFailed,  // %1 the system's reason
    ExportAccessNotKept, // %1 the export file, %2 the system's reason

    // Container formats: the choice of format, the notice and the open error.
    NewFileCompatible,      // check box of the new-file page
    PasswordUseStrong,      // check box of the change-password page
    CompatibleNotice,       // notice line: %1 menu Setting, %2 its entry, %3 the check box
    WrongPasswordOrDamaged, // a strong file that does not open

    // Files: reading and writing, the writer's lock, changes on disk, backups.
    FileCannotOpen,  // %1 the path, %2 the system's reason
    FileCannotRead,  // %1 the path, %2 the system's reason
    FileCannotWrite, // %1 the path, %2 the system's reason
    FileIsFolder,    // %1 the path of something that is no regular file, by what it is
    FileIsFifo,
    FileIsCharDevice,
    FileIsBlockDevice,
    FileIsSocket,
    FileIsSpecial,
    FileTooLarge,        // %1 the path, %2 its size in bytes, %3 the most a file of its kind has
    FileInUse,           // %1 the path: another program holds the writer's lock
    FileChangedOnDisk,   // question before a save, %1 the path
    FileReload,          // its answer: read the file again
    FileSaveOver,        // its answer: write over it
    FileCancel,          // its answer: do nothing
    FileGoneFromDisk,    // question before a save, %1 the path: the file was deleted or moved
    FileSaveAgain,       // its answer: write the file under its name again
    FileChangedNotSaved, // kestrova-cli refuses to write over a change; %1 the path
    BackupCopies,        // options page: the number of backup copies
    BackupCopiesNote,    // options page: after the number

    // Idle time and locking.
    IdleAction,      // options page: the name of the choice below
    IdleActionClose, // the choice: end the program
    IdleActionLock,  // the choice: lock the container
    MenuLock,        // File menu: lock the open container now

    // The window's import and export of data.
    MenuImport,          // File menu: import from another password manager
    MenuExportData,      // File menu: export to CSV or JSON
    ImportFileFilter,    // the open dialog's filter, "Description (*.ext ...)" parts joined by ";;"
    ImportSaveQuestion,  // after the summary: save the container with the import
    ExportDataFilter,    // the save dialog's filter: CSV first, then JSON
    ExportClearQuestion, // the one-line warning before secrets are written in the clear

    // Finding profiles and the keyboard: the find box, menu entries of our
    // own (with their & mnemonics) and names a screen reader announces.
    FindBox,             // placeholder and accessible name of the find box
    FindValues,          // check box: look in the values and the note too
    MenuFind,            // Accounts menu: to the find box
    MenuSave,            // Accounts menu: the editor's profile, then the container
    MenuOpenAccount,     // Accounts menu: the selected profile in view mode
    MenuDeleteAccount,   // Accounts menu: deletes the selected profile
    MenuCopyLogin,       // Accounts menu: copies the login-like field
    MenuCopyPassword,    // Accounts menu: copies the password-like field
    MenuOpenAddress,     // Accounts menu: opens the address of the profile
    MenuAddRow,          // Accounts menu, editor: adds a field row
    MenuDeleteRow,       // Accounts menu, editor: deletes the focused row
    MenuRowUp,           // Accounts menu, editor: moves the focused row up
    MenuRowDown,         // Accounts menu, editor: moves the focused row down
    MenuGenerate,        // Accounts menu, editor: a password into the focused row
    MenuValueToName,     // Accounts menu, editor: the focused row's value to the name
    MenuSaveTemplate,    // Accounts menu, editor: the captions as the group template
    AccessGroupTree,     // accessible name of a group tree
    AccessAccountList,   // accessible name of the profile list
    AccessAccountItem,   // a row of the profile list: %1 the name, %2 the group path
    AccessFieldCaption,  // %1 the row number
    AccessFieldValue,    // %1 the row number, while the row has no caption
    AccessAddValueToName, // the caption button of a row
    CaptionsLikeLogin,    // captions a login field goes by, ";" between them
    CaptionsLikePassword, // captions a password field goes by
    CaptionsLikeAddress,  // captions an address field goes by

    // A file that is no container: what it is, and the way to its data.
    ForeignDatabase, // %1 the file, %2 the program ("KeePass 2"), %3 the import's menu entry or command
    ForeignExport,   // %1 the file, %2 its format ("CSV", "JSON", "XML"), %3 as above

    Count // not a text: the number of texts
};

// The text of id in lang ("ru" or "en"); any other language reads English.
QString getText(const QString &lang, TText id);
