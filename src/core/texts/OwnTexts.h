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
    TooLargeToSave, // %1 the container's text length, %2 the most a file holds
    NoFreeFieldId,  // no field id left for a profile's fields
    NoFreeGroupId,  // no group id left for a new group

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
    FindBox,              // placeholder and accessible name of the find box
    FindValues,           // check box: look in the values and the note too
    MenuFind,             // Accounts menu: to the find box
    MenuSave,             // Accounts menu: the editor's profile, then the container
    MenuOpenAccount,      // Accounts menu: the selected profile in view mode
    MenuDeleteAccount,    // Accounts menu: deletes the selected profile
    MenuCopyLogin,        // Accounts menu: copies the login-like field
    MenuCopyPassword,     // Accounts menu: copies the password-like field
    MenuOpenAddress,      // Accounts menu: opens the address of the profile
    MenuAddRow,           // Accounts menu, editor: adds a field row
    MenuDeleteRow,        // Accounts menu, editor: deletes the focused row
    MenuRowUp,            // Accounts menu, editor: moves the focused row up
    MenuRowDown,          // Accounts menu, editor: moves the focused row down
    MenuGenerate,         // Accounts menu, editor: a password into the focused row
    MenuValueToName,      // Accounts menu, editor: the focused row's value to the name
    MenuSaveTemplate,     // Accounts menu, editor: the captions as the group template
    AccessGroupTree,      // accessible name of a group tree
    AccessAccountList,    // accessible name of the profile list
    AccessAccountItem,    // a row of the profile list: %1 the name, %2 the group path
    AccessFieldCaption,   // %1 the row number
    AccessFieldValue,     // %1 the row number, while the row has no caption
    AccessAddValueToName, // the caption button of a row
    CaptionsLikeLogin,    // captions a login field goes by, ";" between them
    CaptionsLikePassword, // captions a password field goes by
    CaptionsLikeAddress,  // captions an address field goes by

    // Import: what the source holds and the import leaves out, one summary line a kind
    ImportRecycleBin,        // %1 the entries of the source's recycle bin
    ImportDroppedRoot,       // %1 the root group name taken off every CSV group path
    ImportDroppedTags,       // %1 the entries with tags
    ImportDroppedExpiry,     // %1 the entries with an expiry time
    ImportDroppedHistory,    // %1 the earlier versions of entries
    ImportDroppedIcons,      // %1 the entries with an icon of their own
    ImportDroppedPasswords,  // %1 the earlier passwords of entries
    ImportDroppedFavourites, // %1 the entries marked as favourites
    ImportDroppedReprompts,  // %1 the entries that ask for the master password again

    // Errors of the core's formats, files and settings, and of the window's
    // start; %1, %2 ... as each row says. A row whose last argument is a
    // cause takes the text of the error that caused it.
    CryptoInitFailed, // libsodium cannot start
    NoFreeId,         // the largest id there is is taken
    IniCannotWrite,   // %1 the file, %2 the cause
    ContainerDamaged, // %1 the file, %2 the cause
    CodecBadInteger,  // %1 the quoted piece
    CodecShortRecord, // %1 the quoted record
    CodecFewSections,
    LegacyTooShort, // %1 the file's size, %2 the header's
    LegacyNoLength,
    LegacyTruncated, // %1 the length the text should have, %2 the length present
    Rc2BadBlocks,    // %1 the bytes given
    Rc2BadKey,       // %1 the key's bytes, %2 its effective bits
    StrongDamaged,   // %1 the cause, one of the Strong... rows below
    StrongTooLong,   // %1 the file's size, %2 the longest text
    StrongNoSignature,
    StrongEndsInHeader, // %1 the file's size, %2 the header's
    StrongUnknownKdfIn, // %1 the algorithm's number
    StrongOddText,
    StrongKdfBounds,    // %1 passes, %2 KiB asked for; %3 most passes, %4 most GiB, %5 most GiB in all
    StrongNewerVersion, // %1 the file's version, %2 the one this program reads
    StrongUnknownKdf,   // %1 the algorithm's number
    StrongNoMemory,     // %1 the KiB asked for
    StrongWriteParams,  // %1 the version, %2 the key's bytes
    StartOneFile,       // kestrova with two files
    StartEmptyName,     // kestrova with an empty file name
    StartHelp,          // kestrova --help
    StartNoAnswer,      // a second start whose first did not answer
    ExportTextFilter,   // the save dialog's filter of the text export

    // The profile list: where its find box looks, and the tooltip of a row.
    FindReach,           // accessible name of the choice below
    FindReachGroup,      // the find box looks in the selected group
    FindReachEverywhere, // the find box looks in every group
    AccountItemTip,      // a row of the profile list: %1 the whole name, %2 the group path

    // The profile editor: leaving it with unsaved input, what a lock kept of
    // that input, and the hints of its boxes.
    EditorUnsavedQuestion, // leaving the editor with changes that are not saved
    EditorSaveButton,      // the buttons of that question
    EditorDiscardButton,
    EditorCancelButton,
    EditorKeptAtLock,      // the lock saved the profile being edited: %1 its name
    EditorLostAtLock,      // the lock could not save it: the name was empty
    EditorLostAtIdleClose, // the idle time locked instead of closing, for the same reason
    HintProfileName,       // the hint of the name box
    HintFieldCaption,      // the hint of a caption box
    HintFieldValue,        // the hint of a value box

    // A change of password or a new file whose write failed after the file had
    // taken its name, and backups a change of password could not re-encrypt.
    RekeyLastStepFailed,  // %1 the path, %2 the system's reason
    CreateLastStepFailed, // %1 the path, %2 the system's reason
    RekeyBackupsLeft,     // %1 the backups, one a line

    // The File menu's quit command.
    MenuQuit, // closes the window as its close button does

    // kestrova-cli: one of several profiles of one name picked by its place
    CliHelpPickIndex,  // help of --index N
    CliBadIndex,       // --index given no whole number from 1 up
    CliNoProfileIndex, // %1 the name, %2 the number asked for, %3 how many have the name

    // kestrova-cli: the X11 clipboard served by clip itself
    CliX11ClipboardFailed, // %1 the X display

    // Deep group nesting: the bound of imports and of the window's trees
    ImportTooDeep,      // %1 the deepest nesting an import creates
    GroupsTooDeepShown, // notice: %1 groups below the deepest level shown, %2 that level
    GroupTooDeep,       // notice: a new group would lie deeper than %1 levels

    // A file that is no container: what it is, and the way to its data.
    ForeignDatabase, // %1 the file, %2 the program ("KeePass 2"), %3 the import's menu entry or command
    ForeignExport,   // %1 the file, %2 its format ("CSV", "JSON", "XML"), %3 as above

    // One-time passwords: the captions of their fields and what is wrong with one
    CaptionsLikeOtp, // captions a one-time password field goes by, ";" between them
    OtpBadUri,       // an otpauth:// value that is no totp URI
    OtpNotTime,      // an otpauth://hotp/ value: counter-based codes are not made
    OtpNoSecret,     // a totp URI without a secret
    OtpBadSecret,    // a secret that is no base32
    OtpBadParameter, // %1 the URI parameter whose value is not supported
    CliHelpTotp,     // kestrova-cli totp
    CliHelpTotpClip, // its --clip
    CliNoOtp,        // %1 the profile's name
    OtpCodeShown,    // the editor beside the field: %1 the code, %2 the seconds it stays valid
    OtpCodeAccess,   // its accessible name: %1 the code, %2 the seconds
    OtpCopyHint,     // the hint of the button beside it that copies the code
    MenuCopyOtp,     // Accounts menu: copies the one-time password of the profile

    // kestrova-cli new: the container stands, a later step of its write failed;
    // %1 the file, %2 the system's reason
    CliCreateLastStepFailed,

    // The button of a page while the key of the file is derived: on the open
    // page, and on the new-file and change-password pages.
    OpeningBusy,
    EncryptingBusy,

    // Secret fields (passwords, PINs, one-time password keys) shown as dots
    SecretHiddenAccess, // the accessible name of a hidden value: %1 its caption
    SecretReveal,       // the eye button beside a hidden value
    SecretHide,         // the same button while the value is shown
    MenuRevealSecret,   // Accounts menu: shows or hides the secret of the focused row
    ExportShowAsk,      // asked before the text export shows the passwords

    // The health report of the passwords: its page, kestrova-cli report, and
    // what makes a password weak
    MenuHealthReport,       // Accounts menu: the report page
    ReportTitle,            // the title of the page
    ReportWeak,             // heading: %1 how many
    ReportReused,           // heading: %1 how many passwords
    ReportReusedGroup,      // one password shared: %1 how many profiles hold it
    ReportOld,              // heading: %1 how many
    ReportOldUnknown,       // in place of the old passwords of a file that keeps no field times
    ReportBreached,         // heading: %1 how many
    ReportBreachNotChecked, // in place of the breached passwords before a list was chosen
    ReportNoPassword,       // heading: %1 how many
    ReportScore,            // %1 the score 0 to 4
    ReportChanged,          // %1 the date the password last changed
    ReportBreachCount,      // %1 how often the list saw the password
    ReportWeakShort,        // what makes a password weak, one text each
    ReportWeakWord,
    ReportWeakLeet,
    ReportWeakRepeat,
    ReportWeakSequence,
    ReportWeakKeyboard,
    ReportWeakDate,
    ReportCheckBreaches,   // the button that looks the passwords up in a list
    ReportBreachFilter,    // the filter of its file dialog
    ReportOpenHint,        // the hint of the list: how a line leads to its profile
    CliHelpReport,         // kestrova-cli report
    CliHelpReportBreached, // its --breached PATH

    // The strong format, version 2: lanes, the key slot area, the packed payload
    StrongLanesBounds,       // %1 lanes asked for, %2 most lanes, %3 the KiB of memory
    StrongKdfFailed,         // %1 libargon2's reason
    StrongKeySlotsTooLong,   // a cause of StrongDamaged: %1 the area's length, %2 the longest
    StrongKeySlotsDamaged,   // a cause of StrongDamaged: %1 the offset of the entry in the area
    StrongNeedsNewerKeySlot, // %1 the type of the key slot entry
    StrongNeedsNewerBlock,   // %1 the type of the payload block
    StrongPayloadTooLarge,   // a cause of StrongDamaged: %1 bytes declared, %2 the most
    StrongUnpackFailed,      // a cause of StrongDamaged
    StrongBlockDamaged,      // a cause of StrongDamaged: %1 the block's type, %2 its offset
    StrongMetaMismatch,      // a cause of StrongDamaged: %1 the block's type, %2 its entries, %3 the records
    StrongTooLargeToSave,    // %1 bytes of content, %2 the most

    // The record layer: identities, history and the recycle bin, and the
    // command-line companion's history, trash, restore and purge
    VaultMetaMismatch,     // a file whose record data does not fit its container: %1 the entries, %2 the records
    CliHelpHistory,        // kestrova-cli history
    CliHelpTrash,          // kestrova-cli trash
    CliHelpRestore,        // kestrova-cli restore
    CliHelpRestoreVersion, // its --version
    CliHelpRestoreDeleted, // its --deleted
    CliHelpPurge,          // kestrova-cli purge
    CliRestoreWhich,       // restore without --version or --deleted, or with both
    CliNoVersion,          // %1 the number asked, %2 the profile's name, %3 the versions it has
    CliBadVersion,         // --version that is no number of 1 or more
    CliNotInBin,           // %1 the name asked
    CliAmbiguousInBin,     // %1 the name; the entries follow, numbered

    // A profile's earlier versions in the editor, and the recycle bin
    HistoryButton,        // the editor's button that shows the profile's earlier versions
    HistoryHint,          // its hint, with its key
    MenuHistory,          // Accounts menu: the history of the profile
    HistoryTitle,         // the title bar: %1 the profile's name
    HistoryListLabel,     // above the list of versions
    HistoryRow,           // a row of the list: %1 the time, %2 the name it had
    HistoryConflictRow,   // the same for a version kept from a merge conflict
    HistoryEmpty,         // a profile without earlier versions
    HistoryRestore,       // the button that restores the version shown
    HistoryBack,          // the button back to the profile
    HistoryRestoreAsk,    // question: %1 the profile's name, %2 the version's time
    HistoryDiscardsInput, // added to it while the editor holds unsaved input
    HistoryGone,          // notice: the version is no longer there
    HistoryAccess,        // the accessible name of the list of versions
    MemoryOnlyNotice,     // a compatible file keeps neither history nor recycle bin
    BinEntry,             // the recycle bin, beside the groups and as the title
    BinEntryCount,        // the same with %1 the profiles in it
    MenuBin,              // Accounts menu: the recycle bin
    BinColumnName,        // the columns of its list
    BinColumnGroup,
    BinColumnDeleted,
    BinGroupGone,        // a former group that was deleted since: %1 its name
    BinGroupGoneUnnamed, // the same when its name is no longer known
    BinRestore,          // the buttons
    BinPurge,
    BinEmpty,
    BinIsEmpty,           // a bin with nothing in it
    BinPurgeAsk,          // question: %1 the profile's name
    BinEmptyAsk,          // question: %1 the profiles in the bin
    BinRestoredInto,      // %1 the profile's name, %2 its group's name
    BinRestoredElsewhere, // %1 the profile's name, %2 the group it went to, its own being gone
    BinPurged,            // %1 the profile's name
    BinEmptied,           // the bin was emptied
    BinGone,              // notice: the profile is no longer in the bin
    BinAccess,            // the accessible name of the list of deleted profiles

    // Setting up a one-time password in the editor, and its QR code
    OtpSecretEmpty,         // a typed secret without a letter
    OtpSecretBadCharacter,  // %1 the character, %2 its place
    OtpSecretPaddingInside, // "=" with letters after it
    OtpSecretNoWholeByte,   // a length that holds no whole byte
    OtpSetupBadOptions,     // digits or period out of range
    OtpSetupHint,           // the hint of the editor's button that opens the form
    OtpSetupTitle,          // the form's title
    OtpSetupText,           // the label of its box for the URI or the secret
    OtpSetupTextHint,       // what the box takes
    OtpSetupIssuer,
    OtpSetupAccount,
    OtpSetupAlgorithm,
    OtpSetupDigits,
    OtpSetupPeriod,
    OtpSetupSteam,
    OtpSetupFromUri, // in place of the options while the box holds a URI
    OtpSetupOk,
    OtpSetupCancel,
    OtpSetupNoRoom, // the profile has no free row for the field
    OtpQrHint,      // the button beside the code that shows the QR code
    OtpQrAskReveal, // asked when the secret is hidden
    OtpQrAccess,    // the accessible name of the QR image
    OtpQrClose,     // the hint of the button that closes it
    OtpQrTooLong,   // the URI does not fit a QR code

    // ---- The merge of two copies of one vault ----
    MergeOtherVault,       // error: the other copy holds another vault
    CliHelpMerge,          // kestrova-cli merge: its description
    CliHelpMergeDryRun,    // --dry-run
    CliMergeNotStrong,     // %1 a file in the compatible format
    CliMergeNotSameVault,  // %1 the other file, %2 the file merged into
    CliMergeWrongPassword, // %1 the other file
    CliMergeSummary,       // %1 file, %2 added, %3 changed, %4 deleted, %5 restored, %6 conflicts
    CliMergeNothing,       // %1 the file: nothing to merge
    CliMergeDryRun,        // nothing was written
    CliMergeConflict,      // %1 the profile, %2 the part (one of the four below)
    MergePartCaption,
    MergePartNote,
    MergePartGroup,
    MergePartField,      // %1 the field's caption
    CliMergedBeforeSave, // %1 the file, %2 the summary: a writing command merged what changed on disk

    // The Secret Service: the options and the question before a read.
    SecretServe,   // option: serve the group to other programs
    SecretAsk,     // option: ask before each read of a password
    SecretServing, // status: the name is ours
    SecretTaken,   // status: another provider owns the name
    SecretNoBus,   // status: no session bus
    SecretReadAsk, // question: %1 the profile's name

    // The window's merge of a strong file changed on disk.
    FileChangedOnDiskMerge, // the question: %1 the file
    FileMerge,              // its first button
    FileMerged,             // notice: %1 changes merged, %2 conflicts kept in history

    Count // not a text: the number of texts
};

// The text of id in lang ("ru" or "en"); any other language reads English.
QString getText(const QString &lang, TText id);
