// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnTexts.h"

#include <iterator>

namespace {

// One text in both languages. The table is made of plain pointers to string literals, so it can be
// a compile-time constant that the checks below are able to read. Long texts are written as
// several adjacent literals, which the compiler joins without adding anything; only the comma
// separates Russian from English. In CliUsage even an indent is divided this way: one space ends a
// literal and the next one begins with another. A line break in the output comes from \n alone,
// not from a new source line.
struct TTextRow
{
    // Repeats what the row's position already says. The lookup goes by position and does not read
    // it; it is there for the order check below and for the reader.
    TText Id;
    // Zero-terminated UTF-16. Markers such as %1 are filled in by the caller and go by number, not
    // by place, so a translation may reorder them: CliNoProfile names the container %2 before the
    // profile %1 in Russian and after it in English. A marker may also repeat, as %1 does in
    // PasswordTooLong, because QString::arg replaces all its occurrences. Both languages have to
    // use the same set of numbers, or an argument would be lost or land in the wrong place.
    const char16_t *Russian;
    // Also the text for any language other than "ru". Some rows are not sentences but lists split
    // by semicolons. The CaptionsLike rows hold the same entries in both languages and differ in
    // order, each starting with a caption of its own language, so a new entry belongs in both
    // columns. In the menu texts "&" marks the access key, which each language picks from its own
    // letters, and in the file filters ";;" separates the choices of Qt's file dialog.
    const char16_t *English;
};

// One row per id, in the order of the enum.
constexpr TTextRow Rows[] = {
    {TText::SpinIncrease, u"Увеличить", u"Increase"},
    {TText::SpinDecrease, u"Уменьшить", u"Decrease"},
    {TText::DefaultCaptions, u"Логин;Пароль", u"Login;Password"},
    // kestrova-cli and import/export
    {TText::CliNotAContainer, u"Файл %1 не является контейнером Kestrova.",
     u"The file %1 is not a Kestrova container."},
    {TText::CliFileExists, u"Файл %1 уже существует.", u"The file %1 already exists."},
    {TText::CliCannotWriteFile, u"Не удаётся записать файл %1: %2", u"Cannot write the file %1: %2"},
    {TText::CliCannotWriteOutput, u"Не удаётся вывести результат в стандартный вывод.",
     u"Cannot write to standard output."},
    {TText::CliCannotReadPassword, u"Не удаётся прочитать пароль", u"Cannot read the password"},
    {TText::CliPasswordTooLong, u"Пароль длиннее %1 символов.", u"The password is longer than %1 characters."},
    {TText::CliCannotReadFile, u"Не удаётся прочитать файл %1: %2", u"Cannot read the file %1: %2"},
    {TText::CliPasswordFileUnreadable, u"Не удаётся открыть файл пароля %1: %2",
     u"Cannot open the password file %1: %2"},
    {TText::CliPasswordFileMode,
     u"Файл пароля %1 доступен группе или другим пользователям; оставьте доступ только владельцу (chmod 600).",
     u"The password file %1 is open to its group or to other users; allow its owner only (chmod 600)."},
    {TText::CliBadPasswordFd, u"Дескриптор пароля %1 не открыт.", u"The password descriptor %1 is not open."},
    {TText::CliPasswordOptionsTwice, u"Укажите пароль либо через --password-file, либо через --password-fd.",
     u"Give the password either by --password-file or by --password-fd, not both."},
    {TText::CliNoProfile, u"В %2 нет профиля «%1».", u"No profile named \"%1\" in %2."},
    {TText::CliAmbiguousProfile, u"Имя «%1» носят несколько профилей; выберите один с помощью --group:",
     u"More than one profile is named \"%1\"; choose one with --group:"},
    {TText::CliNoGroup, u"Нет группы «%1».", u"No group has the path \"%1\"."},
    {TText::CliAmbiguousGroup, u"Путь «%1» есть у нескольких групп:", u"More than one group has the path \"%1\":"},
    {TText::CliGroupExists, u"Группа «%1» уже существует.", u"The group \"%1\" already exists."},
    {TText::CliProfileExists, u"Профиль «%1» в группе «%2» уже есть.",
     u"The group \"%2\" already holds a profile named \"%1\"."},
    {TText::CliBadField, u"Поле задаётся как CAPTION=VALUE, а не «%1».",
     u"A field is given as CAPTION=VALUE, not \"%1\"."},
    {TText::CliNoFreeRow, u"Для поля «%1» нет свободной строки: в профиле не больше 15 полей.",
     u"No free row for the field \"%1\": a profile has at most 15 fields."},
    {TText::CliNoField, u"В профиле нет поля «%1».", u"The profile has no field \"%1\"."},
    {TText::CliFieldEmpty, u"Поле «%1» пустое.", u"The field \"%1\" is empty."},
    {TText::CliBadLength, u"Длина должна быть целым числом от %1 до %2.",
     u"The length must be a whole number from %1 to %2."},
    {TText::CliBadTimeout, u"Время должно быть целым числом секунд от %1 до %2.",
     u"The time must be a whole number of seconds from %1 to %2."},
    {TText::CliBadFormat, u"Неизвестный формат «%1»; допустимы: %2.", u"Unknown format \"%1\"; use one of: %2."},
    {TText::CliNoClipboardTool,
     u"Не найдена программа буфера обмена: установите wl-clipboard (Wayland) или xclip (X11).",
     u"No clipboard tool found: install wl-clipboard (Wayland) or xclip (X11)."},
    {TText::CliClipboardFailed, u"Программа буфера обмена %1 завершилась с ошибкой.", u"The clipboard tool %1 failed."},
    {TText::CliExportWarning, u"Внимание: в экспорте все пароли записаны открытым текстом.",
     u"Warning: the export holds every password in the clear."},
    {TText::CliImportSummary, u"%1: профилей %2, новых групп %3, значений перенесено в заметки %4.",
     u"%1: %2 profiles, %3 new groups, %4 values moved to notes."},
    {TText::CliImportUnknownColumns, u"Нераспознанные столбцы импортированы как поля: %1",
     u"Columns not recognised, imported as fields: %1"},
    {TText::CliImportIgnoredColumns, u"Служебные столбцы пропущены: %1", u"Bookkeeping columns left out: %1"},
    {TText::CliImportAttachments, u"Вложения не импортированы (контейнер их не хранит): %1",
     u"Attachments not imported (a container cannot hold them): %1"},
    {TText::CliImportDryRun, u"Ничего не сохранено (--dry-run).", u"Nothing saved (--dry-run)."},
    {TText::CliNoCommand, u"не задана команда.", u"no command given."},
    {TText::CliUnknownCommand, u"неизвестная команда «%1».", u"unknown command \"%1\"."},
    {TText::CliWrongArguments, u"команде «%1» нужны аргументы: %2.", u"\"%1\" takes %2."},
    {TText::CliOptionsHeading, u"Параметры:", u"Options:"},
    {TText::CliUsage,
     u"Использование: %1 COMMAND [OPTIONS] ARGUMENTS...\n\nКоманды:\n%2\n  -h, --help, help   Показать этот текст.\n "
     u" help COMMAND       Показать аргументы и параметры команды.\n  --version          Показать версию.\n\nПароли "
     u"читаются с терминала без отображения или, если стандартный ввод не терминал,\nпо одному в строке со "
     u"стандартного ввода (сначала текущий пароль, затем новый дважды);\n--password-file PATH и --password-fd N читают "
     u"те же строки из файла, доступного только\nвладельцу, или из открытого дескриптора. Пароли никогда не берутся из "
     u"командной строки\nили окружения.\n\nКоды завершения: 0 готово, 1 ошибка, 2 неверный вызов, 3 неверный пароль.\n",
     u"Usage: %1 COMMAND [OPTIONS] ARGUMENTS...\n\nCommands:\n%2\n  -h, --help, help   Show this text.\n  help COMMAND "
     u"      Show the arguments and options of COMMAND.\n  --version          Show the version.\n\nPasswords are read "
     u"from the terminal without echo or, when standard input is not a\nterminal, one per line from standard input "
     u"(the current password first, then a new\none twice); --password-file PATH and --password-fd N read the same "
     u"lines from a file\nonly its owner can read or from an open descriptor. They are never taken from the\ncommand "
     u"line or the environment.\n\nExit status: 0 done, 1 error, 2 wrong usage, 3 incorrect password.\n"},
    {TText::CliCommandUsage, u"Использование: %1 %2 [OPTIONS]%3", u"Usage: %1 %2 [OPTIONS]%3"},
    {TText::CliHelpHelp, u"Показать этот текст.", u"Show this text."},
    {TText::CliHelpPasswordFile, u"Читать пароли из файла PATH (доступного только владельцу), по одному в строке.",
     u"Read the passwords from the file PATH (readable by its owner only), one per line."},
    {TText::CliHelpPasswordFd, u"Читать пароли из открытого дескриптора N, по одному в строке.",
     u"Read the passwords from the open descriptor N, one per line."},
    {TText::CliHelpQuiet, u"Не выводить приглашения и предупреждения.", u"Show no prompts and no warnings."},
    {TText::CliHelpFormat, u"Формат вывода: %1.", u"Output format: %1."},
    {TText::CliHelpPickGroup, u"Профиль из группы PATH, если имя носят несколько профилей.",
     u"The profile of the group PATH, when several profiles have the name."},
    {TText::CliHelpList, u"Показать профили: имя, табуляция и путь группы, в порядке списка окна.",
     u"List the profiles: name, a tab and the group path, in the order of the window's list."},
    {TText::CliHelpShow,
     u"Показать поля и заметку профиля NAME.\nПо строке «подпись<TAB>значение» на поле, затем пустая строка и заметка "
     u"(если она есть).",
     u"Show the fields and the note of the profile NAME.\nOne \"caption<TAB>value\" line per field, then an empty line "
     u"and the note (when there is one)."},
    {TText::CliHelpSearch,
     u"Найти профили, как поиск окна.\nQUERY ищется в имени, пути группы и подписях полей без учёта регистра; пустой "
     u"запрос находит все.",
     u"Find profiles as the window's find does.\nQUERY is looked for in the name, the group path and the field "
     u"captions, in any case; an empty query finds all."},
    {TText::CliHelpSearchValues, u"Искать также в значениях полей и заметке.",
     u"Also look in the field values and the note."},
    {TText::CliHelpSearchGroup, u"Искать только в группе PATH и её подгруппах.",
     u"Look only in the group PATH and its subgroups."},
    {TText::CliHelpExport, u"Выгрузить весь контейнер: текст окна, CSV или JSON с заметками.",
     u"Write out the whole container: the window's text, or CSV or JSON with the notes."},
    {TText::CliHelpOutput, u"Записать в файл PATH (только для владельца) вместо стандартного вывода.",
     u"Write to the file PATH (owner only) instead of standard output."},
    {TText::CliHelpImport,
     u"Добавить в контейнер профили из экспорта другого менеджера паролей.\nSOURCE: CSV распространённых менеджеров, "
     u"незашифрованный JSON Bitwarden, XML KeePass 2\nили JSON-экспорт Kestrova. Группы создаются по путям; поля после "
     u"пятнадцатого\nпереносятся в заметку.",
     u"Add the profiles of another password manager's export to the container.\nSOURCE: CSV of the common managers, "
     u"Bitwarden's unencrypted JSON, KeePass 2 XML\nor Kestrova's JSON export. Groups are created along the paths; "
     u"fields beyond the\nfifteenth go into the note."},
    {TText::CliHelpImportFormat, u"Формат источника: auto, csv, bitwarden, keepass, json (по умолчанию auto).",
     u"Format of the source: auto, csv, bitwarden, keepass, json (default auto)."},
    {TText::CliHelpDryRun, u"Только показать итог, ничего не сохраняя.", u"Only show the summary; save nothing."},
    {TText::CliHelpNew,
     u"Создать контейнер только с корневой группой; существующий файл не заменяется.\nОн записывается в стойком "
     u"формате, если не задан --compatible.",
     u"Create a container holding only the root group; an existing file is never replaced.\nIt is written in the "
     u"strong format unless --compatible is given."},
    {TText::CliHelpCompatible, u"Записать формат прежних версий (защита слабее).",
     u"Write the format of older versions (weaker protection)."},
    {TText::CliHelpPasswd,
     u"Сменить мастер-пароль: текущий, затем новый дважды.\nФайл сохраняет свой формат; --strong переводит совместимый "
     u"файл в стойкий формат.",
     u"Change the master password: the current one, then the new one twice.\nThe file keeps its format; --strong "
     u"converts a compatible file to the strong one."},
    {TText::CliHelpStrong, u"Перевести файл совместимого формата в стойкий.",
     u"Convert a file in the compatible format to the strong one."},
    {TText::CliHelpInfo,
     u"Показать формат файла контейнера и, для стойкого, стоимость выработки ключа.\nЧитается только заголовок; пароль "
     u"не запрашивается.",
     u"Show the format of a container file and, for a strong one, its key derivation cost.\nOnly the header is read; "
     u"no password is asked."},
    {TText::CliHelpAdd, u"Создать профиль NAME с подписями шаблона его группы, как в окне.",
     u"Add the profile NAME, starting with its group's template captions as in the window."},
    {TText::CliHelpAddGroup, u"Группа нового профиля (по умолчанию корневая).",
     u"The group of the new profile (default: the root)."},
    {TText::CliHelpField, u"Задать значение поля (можно повторять).", u"Set the value of a field (may be repeated)."},
    {TText::CliHelpFieldStdin,
     u"Взять значение поля CAPTION из строки стандартного ввода, без показа в списке процессов (можно повторять).",
     u"Take the value of the field CAPTION from a line of standard input, out of the process list (may be repeated)."},
    {TText::CliHelpNoteStdin, u"Взять заметку из стандартного ввода (после паролей).",
     u"Take the note from standard input (after the passwords)."},
    {TText::CliHelpGenerateField, u"Заполнить поле CAPTION сгенерированным паролем.",
     u"Fill the field CAPTION with a generated password."},
    {TText::CliHelpLength, u"Длина пароля, от %1 до %2 (по умолчанию из настроек).",
     u"Length of the password, %1 to %2 (default from the options)."},
    {TText::CliHelpSpecial, u"Включить специальные символы.", u"Include special characters."},
    {TText::CliHelpEdit, u"Изменить профиль NAME: имя, поля, заметку. Поля после пятнадцатого не меняются.",
     u"Change the profile NAME: its name, fields or note. Fields beyond the fifteenth stay untouched."},
    {TText::CliHelpRename, u"Новое имя профиля.", u"The new name of the profile."},
    {TText::CliHelpRemoveField, u"Удалить поле (можно повторять).", u"Remove a field (may be repeated)."},
    {TText::CliHelpRemove, u"Удалить профиль NAME.", u"Delete the profile NAME."},
    {TText::CliHelpMove, u"Переместить профиль NAME в группу GROUP-PATH.",
     u"Move the profile NAME into the group GROUP-PATH."},
    {TText::CliHelpMakeGroup, u"Создать группу PATH; её родительская группа должна существовать.",
     u"Create the group PATH; its parent group must exist."},
    {TText::CliHelpRemoveGroup, u"Удалить группу PATH с подгруппами; их профили остаются без группы.",
     u"Delete the group PATH with its subgroups; their profiles stay, without group."},
    {TText::CliHelpGenerate, u"Сгенерировать пароль генератором окна.",
     u"Generate a password with the window's generator."},
    {TText::CliHelpClip,
     u"Скопировать значение поля (по умолчанию пароля) в буфер обмена на время.\nПо истечении времени буфер очищается, "
     u"если в нём всё ещё это значение. Значение не выводится.\nИспользуется wl-copy (Wayland) или xclip (X11).",
     u"Copy a field's value (the password by default) to the clipboard for a while.\nAfterwards the clipboard is "
     u"cleared if it still holds that value. The value is never printed.\nUses wl-copy (Wayland) or xclip (X11)."},
    {TText::CliHelpTimeout, u"Очистить буфер обмена через S секунд (по умолчанию %1).",
     u"Clear the clipboard after S seconds (default %1)."},
    {TText::ImportCaptionUrl, u"Адрес", u"URL"},
    {TText::ImportCaptionOtp, u"Код TOTP", u"TOTP"},
    {TText::ImportUntitled, u"Без названия", u"Untitled"},
    {TText::ImportNoHeader, u"В CSV-файле нет строки заголовков со столбцом названия.",
     u"The CSV file has no header line with a title column."},
    {TText::ImportNotAnObject, u"ожидался объект JSON", u"a JSON object was expected"},
    {TText::ImportUnreadable, u"Файл не читается как %1: %2", u"The file cannot be read as %1: %2"},
    {TText::ImportEncrypted, u"Экспорт Bitwarden зашифрован; выгрузите его без шифрования.",
     u"The Bitwarden export is encrypted; export it unencrypted."},
    {TText::ImportProtected,
     u"В XML KeePass есть зашифрованные значения; выгрузите его через «Экспорт» в XML KeePass 2.",
     u"The KeePass XML holds enciphered values; export it with \"Export\" to KeePass XML (2.x)."},
    {TText::ImportTooLarge,
     u"После импорта текст контейнера превысит %1 символов — предел совместимого формата. Ничего не изменено; чтобы "
     u"вместить импорт, используйте контейнер в стойком формате.",
     u"After the import the container text would pass %1 characters, the limit of the compatible format. Nothing was "
     u"changed; to hold the import, use a container in the strong format."},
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
    {TText::FileCannotOpen, u"Не удаётся открыть файл %1: %2", u"Cannot open the file %1: %2"},
    {TText::FileCannotRead, u"Не удаётся прочитать файл %1: %2", u"Cannot read the file %1: %2"},
    {TText::FileCannotWrite, u"Не удаётся записать файл %1: %2", u"Cannot write the file %1: %2"},
    {TText::FileIsFolder, u"Не удаётся открыть файл %1: это папка, а не обычный файл.",
     u"Cannot open the file %1: it is a folder, not a regular file."},
    {TText::FileIsFifo, u"Не удаётся открыть файл %1: это именованный канал (FIFO), а не обычный файл.",
     u"Cannot open the file %1: it is a named pipe (FIFO), not a regular file."},
    {TText::FileIsCharDevice, u"Не удаётся открыть файл %1: это символьное устройство, а не обычный файл.",
     u"Cannot open the file %1: it is a character device, not a regular file."},
    {TText::FileIsBlockDevice, u"Не удаётся открыть файл %1: это блочное устройство, а не обычный файл.",
     u"Cannot open the file %1: it is a block device, not a regular file."},
    {TText::FileIsSocket, u"Не удаётся открыть файл %1: это сокет, а не обычный файл.",
     u"Cannot open the file %1: it is a socket, not a regular file."},
    {TText::FileIsSpecial, u"Не удаётся открыть файл %1: это особый файл, а не обычный.",
     u"Cannot open the file %1: it is a special file, not a regular one."},
    {TText::FileTooLarge,
     u"Не удаётся открыть файл %1: его размер %2 байт, а файл такого рода не бывает больше %3 байт.",
     u"Cannot open the file %1: it is %2 bytes long, and a file of its kind has at most %3 bytes."},
    {TText::FileInUse, u"Файл %1 используется другой программой.", u"The file %1 is in use by another program."},
    {TText::FileChangedOnDisk,
     u"Файл %1 изменён другой программой после того, как его открыли здесь.\n"
     u"Загрузить файл заново (изменения, сделанные здесь после последнего сохранения, пропадут), "
     u"записать поверх него (пропадут изменения другой программы) или отменить сохранение?",
     u"The file %1 was changed by another program after it was opened here.\n"
     u"Reload it from disk (the changes made here since the last save are lost), save over it (the other "
     u"program's changes are lost), or cancel the save?"},
    {TText::FileReload, u"Загрузить заново", u"Reload"},
    {TText::FileSaveOver, u"Записать поверх", u"Save over it"},
    {TText::FileCancel, u"Отмена", u"Cancel"},
    {TText::FileGoneFromDisk,
     u"Файл %1 удалён или перемещён другой программой после того, как его открыли здесь.\n"
     u"Записать контейнер снова под этим именем или отменить сохранение?",
     u"The file %1 was deleted or moved by another program after it was opened here.\n"
     u"Save the container under this name again, or cancel the save?"},
    {TText::FileSaveAgain, u"Записать снова", u"Save again"},
    {TText::FileChangedNotSaved, u"Файл %1 изменён другой программой, пока работала команда; ничего не записано.",
     u"The file %1 was changed by another program while the command ran; nothing was written."},
    {TText::BackupCopies, u"Резервных копий файла контейнера:", u"Backup copies of the container file:"},
    {TText::BackupCopiesNote, u"(0 — без копий)", u"(0: none)"},
    {TText::IdleAction, u"При бездействии", u"When idle"},
    {TText::IdleActionClose, u"закрыть программу", u"close the program"},
    {TText::IdleActionLock, u"заблокировать контейнер", u"lock the container"},
    {TText::MenuLock, u"&Заблокировать", u"&Lock"},
    {TText::MenuImport, u"&Импорт…", u"&Import…"},
    {TText::MenuExportData, u"Экспорт в CSV или &JSON…", u"Export to CSV or &JSON…"},
    {TText::ImportFileFilter,
     u"Экспорт менеджера паролей (*.csv *.json *.xml);;CSV (*.csv);;JSON (*.json);;XML KeePass 2 (*.xml);;Все "
     u"файлы (*)",
     u"Password manager export (*.csv *.json *.xml);;CSV (*.csv);;JSON (*.json);;KeePass 2 XML (*.xml);;All files "
     u"(*)"},
    {TText::ImportSaveQuestion, u"Сохранить контейнер с импортированными профилями?",
     u"Save the container with the imported profiles?"},
    {TText::ExportDataFilter, u"Файл CSV (*.csv);;Файл JSON (*.json)", u"CSV file (*.csv);;JSON file (*.json)"},
    {TText::ExportClearQuestion, u"В экспорте все пароли будут записаны открытым текстом. Продолжить?",
     u"The export will hold every password in the clear. Go on?"},

    {TText::FindBox, u"Найти профиль", u"Find a profile"},
    {TText::FindValues, u"также в значениях и заметке", u"also values and notes"},
    {TText::MenuFind, u"&Найти", u"&Find"},
    {TText::MenuSave, u"&Сохранить", u"&Save"},
    {TText::MenuOpenAccount, u"&Открыть профиль", u"&Open account"},
    {TText::MenuDeleteAccount, u"&Удалить профиль", u"&Delete account"},
    {TText::MenuCopyLogin, u"Копировать &логин", u"Copy &login"},
    {TText::MenuCopyPassword, u"Копировать &пароль", u"Copy &password"},
    {TText::MenuOpenAddress, u"Открыть &адрес", u"Open &address"},
    {TText::MenuAddRow, u"Добавить ст&року", u"Add &row"},
    {TText::MenuDeleteRow, u"Удалить стро&ку", u"Delete ro&w"},
    {TText::MenuRowUp, u"Строку &вверх", u"Move row &up"},
    {TText::MenuRowDown, u"Строку вн&из", u"Move row dow&n"},
    {TText::MenuGenerate, u"С&генерировать пароль", u"&Generate password"},
    {TText::MenuValueToName, u"Значение к на&званию профиля", u"Value to the na&me"},
    {TText::MenuSaveTemplate, u"Сохранить &шаблон группы", u"Save as group &template"},
    {TText::AccessGroupTree, u"Группы", u"Groups"},
    {TText::AccessAccountList, u"Профили", u"Accounts"},
    {TText::AccessAccountItem, u"%1, группа %2", u"%1, %2"},
    {TText::AccessFieldCaption, u"Поле %1, название", u"Field %1 caption"},
    {TText::AccessFieldValue, u"Поле %1, значение", u"Field %1 value"},
    {TText::AccessAddValueToName, u"Добавить значение к названию профиля", u"Add the value to the account name"},
    {TText::CaptionsLikeLogin, u"Логин;Login;Имя пользователя;Пользователь;Username;User name;User",
     u"Login;Логин;Username;User name;User;Имя пользователя;Пользователь"},
    {TText::CaptionsLikePassword, u"Пароль;Password;PIN", u"Password;Пароль;PIN"},
    {TText::CaptionsLikeAddress, u"Адрес;URL;Сайт;Website;Site;Ссылка;Link", u"URL;Адрес;Website;Site;Сайт;Link;Ссылка"},

    // A file that is no container.
    {TText::ForeignDatabase,
     u"Файл %1 — база данных %2, а не контейнер Kestrova. Экспортируйте её из %2 в формате XML или CSV и перенесите "
     u"данные командой «%3».",
     u"The file %1 is a %2 database, not a Kestrova container. Export it from %2 as XML or CSV, then bring the data in "
     u"with \"%3\"."},
    {TText::ForeignExport,
     u"Файл %1 содержит данные в формате %2, а не контейнер Kestrova. Чтобы перенести их, воспользуйтесь командой "
     u"«%3».",
     u"The file %1 holds data in the %2 format, not a Kestrova container. To bring them in, use \"%3\"."},
};

// True when the id in row i has the value i for all rows, which is what allows getText to use an
// id as an index. It is evaluated by the compiler and costs nothing at run time. It also ties down
// the enum itself: the values have to start at 0 and go up without gaps.
constexpr bool RowsInEnumOrder()
{
    // The bound comes from the array, so a new row is included in the check without further
    // changes here.
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        // With the first two rows swapped, row 0 would carry SpinDecrease, whose value is 1, and
        // the check would fail at once. A row left out in the middle moves the following ones up
        // by one place and fails at the first of them. A repeated id fails too, since one value
        // cannot equal two positions.
        if (static_cast<std::size_t>(Rows[i].Id) != i)
            return false;
    }
    // Reaching this point says nothing about rows missing at the very end, as the loop sees only
    // rows that exist. The second assertion covers that case. The texts themselves are not
    // compared, so a row needs both languages filled in by whoever adds it.
    return true;
}
// Stops the build when a row is out of place; otherwise the program would run and show the text of
// a neighbouring id. To add a text, put the id into the enum and the row at the same place in the
// table.
static_assert(RowsInEnumOrder(), "OwnTexts: one row per id, in the order of TText");
// Count has to remain the last name in the enum, since its value then equals the number of ids
// before it. It has no row of its own. If an id is added just before Count without a row, the
// order check still passes and this one fails. Together the two assertions guarantee that each id
// below Count has its row at its own index.
static_assert(std::size(Rows) == static_cast<std::size_t>(TText::Count), "OwnTexts: a row for every id");

} // namespace

// Looks the text up by direct index, without a search, and returns it raw: markers are not filled,
// lists not split and "&" not removed. The language must be exactly "ru" to get Russian. "RU" or
// "ru_RU" gives English, so a locale name has to be reduced to "ru" or "en" first.
QString getText(const QString &lang, TText id)
{
    // The conversion to an unsigned type also turns a negative value into a very large one, so the
    // single upper bound below is enough.
    const auto index = static_cast<std::size_t>(id);
    // Ids that have a row never get here, thanks to the assertions. It catches Count, whose value
    // is one past the last row, and numbers cast to TText from elsewhere; both give a null
    // QString, for which isEmpty() is true.
    if (index >= std::size(Rows))
        return QString();
    // A reference is enough, as the table is a constant that lasts as long as the program.
    const TTextRow &row = Rows[index];
    // Without a length, fromUtf16 reads up to the terminating zero and copies the characters into
    // a new string. The caller owns the result and can change it without touching the table.
    // Because a string is built on each call, a text needed many times in a loop is better fetched
    // once before it.
    return QString::fromUtf16(lang == u"ru" ? row.Russian : row.English);
}
