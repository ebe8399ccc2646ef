// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnTexts.h"

#include <iterator>

namespace {

// Holds the program's own interface and command-line texts in Russian and English in one constant
// table, and hands them out by id. The number of an id is also the index of its row, so getText
// goes straight to the row and never searches. That shortcut holds only while ids and rows agree
// one to one, which RowsInEnumOrder and the two assertions after it establish during compilation.
// A new text therefore needs its id and its row added at the same position, together. The table is
// constant, so lookups share no changing state and need no set-up call first.
struct TTextRow
{
    // The lookup in getText does not read this field; it trusts the position of the row. The id is
    // stored so that RowsInEnumOrder can compare it with that position, and so that a reader can
    // see which text a row belongs to. Being a scoped enum value, it has to be cast before it can
    // be compared with an index.
    TText Id;
    // The text that getText gives for the language "ru". It points to a string literal, which
    // lives as long as the program, so nobody frees it. Markers such as %1 must mean the same
    // thing here as in the English text of the row, but may stand in another order: CliNoProfile
    // has %2 before %1 in Russian and %1 before %2 in English. The numbers, not the positions, tie
    // a value to its place.
    const char16_t *Russian;
    // The text for every language but "ru", so it is the fallback as well as the English version.
    // Long texts are written as several literals side by side, which the language joins into one;
    // only the comma separates the Russian text from this one. If that comma were lost, both texts
    // would run together in the Russian field and this pointer would be null. The row would still
    // have the right id, so the checks on the table would not notice.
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
    {TText::CliAmbiguousProfile, u"Имя «%1» носят несколько профилей; выберите один с помощью --group или --index:",
     u"More than one profile is named \"%1\"; choose one with --group or --index:"},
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
    {TText::CliNoClipboardTool, u"Не найден буфер обмена: нужен дисплей X (DISPLAY) или сеанс Wayland с wl-clipboard.",
     u"No clipboard tool found: an X display (DISPLAY) or a Wayland session with wl-clipboard is needed."},
    {TText::CliClipboardFailed, u"Программа буфера обмена %1 завершилась с ошибкой.", u"The clipboard tool %1 failed."},
    {TText::CliExportWarning, u"Внимание: в экспорте все пароли записаны открытым текстом.",
     u"Warning: the export holds every password in the clear."},
    {TText::CliImportSummary, u"%1: профилей %2, новых групп %3, значений перенесено в заметки %4.",
     u"%1: profiles %2, new groups %3, values moved to notes %4."},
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
     u"если в нём всё ещё это значение. Значение не выводится.\nПод Wayland используется wl-copy; под X11 программа "
     u"сама держит буфер и помечает значение как пароль для менеджеров буфера обмена.",
     u"Copy a field's value (the password by default) to the clipboard for a while.\nAfterwards the clipboard is "
     u"cleared if it still holds that value. The value is never printed.\nUses wl-copy under Wayland; under X11 it "
     u"serves the clipboard itself and marks the value as a password for clipboard managers."},
    {TText::CliHelpTimeout, u"Очистить буфер обмена через S секунд (по умолчанию %1).",
     u"Clear the clipboard after S seconds (default %1)."},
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
     u"The selected group no longer exists. The profile template has not been saved."},
    {TText::UnknownError, u"Неизвестная ошибка.", u"Unknown error."},
    {TText::TooLargeToSave,
     u"Контейнер слишком велик для сохранения: его текст длиной %1 символов, а файл контейнера вмещает не более %2.",
     u"The container is too large to be saved: its text is %1 characters long, and a container file holds at most "
     u"%2."},
    {TText::NoFreeFieldId, u"В контейнере не осталось свободных номеров полей.",
     u"No free field id is left in the container."},
    {TText::NoFreeGroupId, u"В контейнере не осталось свободных номеров групп.",
     u"No free group id is left in the container."},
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
    {TText::MenuOpenAccount, u"&Открыть профиль", u"&Open profile"},
    {TText::MenuDeleteAccount, u"&Удалить профиль", u"&Delete profile"},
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
    {TText::AccessAccountList, u"Профили", u"Profiles"},
    {TText::AccessAccountItem, u"%1, группа %2", u"%1, %2"},
    {TText::AccessFieldCaption, u"Поле %1, название", u"Field %1 caption"},
    {TText::AccessFieldValue, u"Поле %1, значение", u"Field %1 value"},
    {TText::AccessAddValueToName, u"Добавить значение к названию профиля", u"Add the value to the profile name"},
    {TText::CaptionsLikeLogin, u"Логин;Login;Имя пользователя;Пользователь;Username;User name;User",
     u"Login;Логин;Username;User name;User;Имя пользователя;Пользователь"},
    {TText::CaptionsLikePassword, u"Пароль;Password;PIN", u"Password;Пароль;PIN"},
    {TText::CaptionsLikeAddress, u"Адрес;URL;Сайт;Website;Site;Ссылка;Link",
     u"URL;Адрес;Website;Site;Сайт;Link;Ссылка"},

    // Import: what the source holds and the import leaves out
    {TText::ImportRecycleBin, u"Корзина не импортирована, профилей в ней: %1",
     u"Recycle bin not imported, profiles in it: %1"},
    {TText::ImportDroppedRoot, u"Корневая группа «%1» убрана из начала всех путей групп",
     u"Root group \"%1\" taken off the start of every group path"},
    {TText::ImportDroppedTags, u"Метки не импортированы, профилей с метками: %1",
     u"Tags not imported, profiles with tags: %1"},
    {TText::ImportDroppedExpiry, u"Сроки действия не импортированы, профилей со сроком: %1",
     u"Expiry times not imported, profiles that expire: %1"},
    {TText::ImportDroppedHistory, u"История изменений не импортирована, прежних версий профилей: %1",
     u"History not imported, earlier versions of profiles: %1"},
    {TText::ImportDroppedIcons, u"Значки не импортированы, профилей со своим значком: %1",
     u"Icons not imported, profiles with an icon of their own: %1"},
    {TText::ImportDroppedPasswords, u"История паролей не импортирована, прежних паролей: %1",
     u"Password history not imported, earlier passwords: %1"},
    {TText::ImportDroppedFavourites, u"Отметки «Избранное» не импортированы, избранных профилей: %1",
     u"Favourite marks not imported, favourite profiles: %1"},
    {TText::ImportDroppedReprompts, u"Повторный запрос мастер-пароля не импортирован, профилей с запросом: %1",
     u"Master password re-prompt not imported, profiles that ask for it: %1"},

    // Errors of the core's formats, files and settings, and of the window's start.
    {TText::CryptoInitFailed, u"Не удаётся запустить криптографическую библиотеку libsodium.",
     u"The cryptographic library libsodium could not be initialised."},
    {TText::NoFreeId, u"В контейнере не осталось свободных номеров.", u"No free id is left in the container."},
    {TText::IniCannotWrite, u"Не удаётся записать в %1\n%2", u"Unable to write to %1\n%2"},
    {TText::ContainerDamaged, u"Файл %1 повреждён. %2", u"The file %1 is damaged. %2"},
    {TText::CodecBadInteger, u"%1 не является допустимым целым числом.", u"%1 is not a valid integer value."},
    {TText::CodecShortRecord, u"Текст контейнера не читается: в записи %1 меньше четырёх полей.",
     u"The container text is unreadable: record %1 has fewer than four fields."},
    {TText::CodecFewSections, u"Текст контейнера не читается: в нём меньше трёх разделов.",
     u"The container text is unreadable: it has fewer than three sections."},
    {TText::LegacyTooShort, u"Это не файл контейнера: его длина в байтах (%1) меньше заголовка контейнера (%2 байт).",
     u"This is not a container file: it is %1 bytes long, shorter than the %2-byte header of a container."},
    {TText::LegacyNoLength, u"Файл контейнера повреждён: его содержимое кончается раньше длины текста контейнера.",
     u"The container file is damaged: its content ends before the length of the container text."},
    {TText::LegacyTruncated,
     u"Файл контейнера повреждён или обрезан: в его тексте должно быть символов: %1, а есть только %2.",
     u"The container file is damaged or truncated: its text should be %1 characters long, but only %2 are present."},
    {TText::Rc2BadBlocks, u"RC2-CBC работает только с целыми 8-байтовыми блоками, а передано байт: %1.",
     u"RC2-CBC works on whole 8-byte blocks; %1 bytes were given."},
    {TText::Rc2BadKey, u"У ключа RC2 от 1 до 128 байт и от 1 до 1024 действующих бит, а передано байт: %1, бит: %2.",
     u"An RC2 key has 1 to 128 bytes and 1 to 1024 effective bits; %1 bytes and %2 bits were given."},
    {TText::StrongDamaged, u"Файл контейнера повреждён: %1", u"The container file is damaged: %1"},
    {TText::StrongTooLong, u"его длина в байтах (%1) больше, чем нужно тексту контейнера не длиннее %2 символов.",
     u"it is %1 bytes long, more than a container text of at most %2 characters needs."},
    {TText::StrongNoSignature, u"он не начинается с подписи контейнера с сильной защитой.",
     u"it does not start with the signature of a strong container."},
    {TText::StrongEndsInHeader, u"он кончается внутри заголовка (%1 из %2 байт).",
     u"it ends inside its header (%1 of %2 bytes)."},
    {TText::StrongUnknownKdfIn, u"его алгоритм получения ключа %1 неизвестен.",
     u"its key derivation algorithm %1 is unknown."},
    {TText::StrongOddText, u"в его тексте нечётное число байт, значит, это не текст UTF-16.",
     u"its text has an odd number of bytes, so it is no UTF-16 text."},
    {TText::StrongKdfBounds,
     u"Получение ключа требует %1 проходов по %2 КиБ, что вне допустимых границ (от 1 до %3 проходов, "
     u"от 8 КиБ до %4 ГиБ целыми КиБ, всего не больше %5 ГиБ). Файл повреждён или записан не этой программой.",
     u"The key derivation asks for %1 passes over %2 KiB, outside the accepted bounds (1 to %3 passes, 8 KiB to %4 "
     u"GiB in whole KiB, at most %5 GiB in all). The file is damaged or was not written by this program."},
    {TText::StrongNewerVersion,
     u"У файла контейнера версия формата %1, которой эта программа не знает (она читает версию %2). Файл записан "
     u"более новой программой или повреждён.",
     u"The container file has format version %1, which this program does not know (it reads version %2). It was "
     u"written by a newer program, or it is damaged."},
    {TText::StrongUnknownKdf, u"Неизвестный алгоритм получения ключа %1.", u"Unknown key derivation algorithm %1."},
    {TText::StrongNoMemory, u"Ключ не получить: Argon2id не нашёл места для %1 КиБ памяти.",
     u"The key cannot be derived: Argon2id found no room for %1 KiB of memory."},
    {TText::StrongWriteParams, u"Контейнер с сильной защитой записывается в версии %1 с ключом в %2 байт.",
     u"A strong container is written with version %1 and a %2-byte key."},
    {TText::StartOneFile, u"Можно указать только один файл контейнера.", u"Only one container file can be given."},
    {TText::StartEmptyName, u"Имя файла контейнера пустое.", u"The container file name is empty."},
    {TText::StartHelp,
     u"Запуск: kestrova [ФАЙЛ.kvf]\n"
     u"\n"
     u"Kestrova Password Manager: логины, пароли и заметки в одном зашифрованном файле.\n"
     u"С ФАЙЛОМ экран открытия предлагает этот контейнер.\n"
     u"\n"
     u"  -h, --help      Показать этот текст.\n"
     u"  -v, --version   Показать версию.\n"
     u"\n"
     u"Настройки: $XDG_CONFIG_HOME/kestrova/config.ini (~/.config/kestrova/config.ini)\n"
     u"или config.ini рядом с программой, если он там есть.\n"
     u"См. kestrova(1) и kestrova-cli(1).\n",
     u"Usage: kestrova [FILE.kvf]\n"
     u"\n"
     u"Kestrova Password Manager: logins, passwords and notes in one encrypted file.\n"
     u"With FILE, the open screen offers that container.\n"
     u"\n"
     u"  -h, --help      Show this text.\n"
     u"  -v, --version   Show the version.\n"
     u"\n"
     u"Settings: $XDG_CONFIG_HOME/kestrova/config.ini (~/.config/kestrova/config.ini),\n"
     u"or config.ini beside the program when one stands there.\n"
     u"See kestrova(1) and kestrova-cli(1).\n"},
    {TText::StartNoAnswer, u"kestrova: запущенная программа не ответила.\n",
     u"kestrova: the running program did not answer.\n"},
    {TText::ExportTextFilter, u"Текстовый файл (*.txt)", u"Text file (*.txt)"},

    // The profile list.
    {TText::FindReach, u"Где искать", u"Where to find"},
    {TText::FindReachGroup, u"в этой группе", u"this group"},
    {TText::FindReachEverywhere, u"везде", u"everywhere"},
    {TText::AccountItemTip, u"%1\nГруппа: %2", u"%1\nGroup: %2"},

    // The profile editor: unsaved input and the hints of its boxes.
    {TText::EditorUnsavedQuestion, u"В профиле есть несохранённые изменения. Сохранить их?",
     u"The profile has changes that are not saved. Save them?"},
    {TText::EditorSaveButton, u"Сохранить", u"Save"},
    {TText::EditorDiscardButton, u"Не сохранять", u"Discard"},
    {TText::EditorCancelButton, u"Отмена", u"Cancel"},
    {TText::EditorKeptAtLock, u"Перед блокировкой изменения профиля «%1», который вы редактировали, сохранены.",
     u"Before the lock, the changes to the profile \"%1\" you were editing were saved."},
    {TText::EditorLostAtLock,
     u"Профиль, который вы редактировали, не удалось сохранить перед блокировкой: его название было пустым. "
     u"Введённое в этот профиль не сохранено; всё остальное сохранено в файле.",
     u"The profile you were editing could not be saved before the lock: its name was empty. What was typed into "
     u"it is not kept; everything else was saved to the file."},
    {TText::EditorLostAtIdleClose,
     u"Профиль, который вы редактировали, не удалось сохранить: его название было пустым. Поэтому по истечении "
     u"времени бездействия программа не закрылась, а заблокировала файл. Введённое в этот профиль не сохранено; "
     u"всё остальное сохранено в файле.",
     u"The profile you were editing could not be saved: its name was empty. So when the idle time ran out the "
     u"program locked the file instead of closing. What was typed into the profile is not kept; everything else "
     u"was saved to the file."},
    {TText::HintProfileName, u"Название профиля", u"Profile name"},
    {TText::HintFieldCaption, u"Название поля", u"Field name"},
    {TText::HintFieldValue, u"Значение поля", u"Field value"},

    {TText::RekeyLastStepFailed,
     u"Файл %1 изменён и теперь открывается новым паролем, но последний шаг записи не удался: %2. Программа уже "
     u"использует новый пароль; запомните его.",
     u"The file %1 was changed and now opens with the new password, but the last step of the write failed: %2. The "
     u"program uses the new password from now on; keep it."},
    {TText::CreateLastStepFailed,
     u"Файл %1 записан и открыт, но последний шаг записи не удался: %2. Он открывается только что заданным паролем.",
     u"The file %1 was written and is open, but the last step of the write failed: %2. It opens with the password "
     u"just set."},
    {TText::RekeyBackupsLeft,
     u"Эти резервные копии не удалось перешифровать новым паролем, и они могут открываться прежним; удалите их, если "
     u"прежний пароль известен другим:\n%1",
     u"These backup copies could not be re-encrypted under the new password and may still open with an older one; "
     u"delete them if that password is known to others:\n%1"},

    // The File menu's quit command.
    {TText::MenuQuit, u"&Выход", u"&Quit"},

    // kestrova-cli: one of several profiles of one name picked by its place
    {TText::CliHelpPickIndex,
     u"Профиль с номером N среди профилей с этим именем, считая с 1 в порядке списка ls (номера показывает сообщение "
     u"о неоднозначном имени).",
     u"The profile number N of those with the name, counted from 1 in the order ls lists them (the message about an "
     u"ambiguous name shows the numbers)."},
    {TText::CliBadIndex, u"--index ждёт целое число не меньше 1.", u"--index takes a whole number of 1 or more."},
    {TText::CliNoProfileIndex, u"Среди профилей с именем «%1» нет номера %2 (всего их %3):",
     u"There is no number %2 among the profiles named \"%1\" (%3 in all):"},

    // kestrova-cli: the X11 clipboard served by clip itself
    {TText::CliX11ClipboardFailed, u"Не удалось занять буфер обмена дисплея X «%1».",
     u"Cannot take the clipboard of the X display \"%1\"."},

    // Deep group nesting: the bound of imports and of the window's trees
    {TText::ImportTooDeep, u"Группы в файле вложены глубже %1 уровней. Ничего не импортировано.",
     u"The file nests groups deeper than %1 levels. Nothing was imported."},
    {TText::GroupsTooDeepShown,
     u"Группы, вложенные глубже %2 уровней, не показаны в дереве групп (в этом файле их %1). Они сохраняются "
     u"в файле, а их профили видны в верхней группе дерева и находятся поиском.",
     u"Groups nested deeper than %2 levels are not shown in the group tree (%1 in this file). They are kept in "
     u"the file, and their profiles are listed under the top group of the tree and found by the search."},
    {TText::GroupTooDeep, u"Группу нельзя вложить глубже %1 уровней.",
     u"A group cannot be nested deeper than %1 levels."},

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

    // One-time passwords: the captions of their fields and what is wrong with one
    {TText::CaptionsLikeOtp, u"Код TOTP;TOTP;OTP;Одноразовый пароль", u"TOTP;OTP;One-time password;Код TOTP"},
    {TText::OtpBadUri, u"Адрес одноразового пароля испорчен: ожидается otpauth://totp/…",
     u"The one-time password URI is malformed: otpauth://totp/… is expected."},
    {TText::OtpNotTime, u"Поддерживаются только одноразовые пароли по времени (otpauth://totp/…), а не по счётчику.",
     u"Only time-based one-time passwords (otpauth://totp/…) are supported, not counter-based ones."},
    {TText::OtpNoSecret, u"В адресе одноразового пароля нет секрета (secret=…).",
     u"The one-time password URI has no secret (secret=…)."},
    {TText::OtpBadSecret, u"Секрет одноразового пароля записан не в base32 (буквы A–Z и цифры 2–7).",
     u"The one-time password secret is not base32 (letters A–Z and digits 2–7)."},
    {TText::OtpBadParameter, u"У параметра %1 одноразового пароля неподдерживаемое значение.",
     u"The one-time password parameter %1 has a value that is not supported."},
    {TText::CliHelpTotp,
     u"Вывести текущий одноразовый пароль (TOTP) профиля.\nОн берётся из первого поля с адресом otpauth://totp/… или с "
     u"секретом base32 под подписью вроде TOTP или OTP.",
     u"Print the current one-time password (TOTP) of the profile.\nIt comes from the first field that holds an "
     u"otpauth://totp/… URI, or a base32 secret under a caption such as TOTP or OTP."},
    {TText::CliHelpTotpClip, u"Не выводить код, а скопировать его в буфер обмена на время, как это делает clip.",
     u"Copy the code to the clipboard for a while, as clip does, instead of printing it."},
    {TText::CliNoOtp, u"В профиле «%1» нет поля одноразового пароля (TOTP).",
     u"The profile \"%1\" has no one-time password (TOTP) field."},
    {TText::OtpCodeShown, u"%1 · %2 с", u"%1 · %2 s"},
    {TText::OtpCodeAccess, u"Одноразовый пароль %1, действует ещё %2 с", u"One-time password %1, %2 seconds left"},
    {TText::OtpCopyHint, u"Копировать одноразовый пароль (Ctrl+K)", u"Copy the one-time password (Ctrl+K)"},
    {TText::MenuCopyOtp, u"Копировать о&дноразовый пароль", u"Cop&y one-time password"},
    {TText::CliCreateLastStepFailed,
     u"Файл %1 записан, но последний шаг записи не удался: %2. Он открывается только что заданным паролем.",
     u"The file %1 was written, but the last step of the write failed: %2. It opens with the password just set."},

    // The button of a page while the key of the file is derived.
    {TText::OpeningBusy, u"Открытие…", u"Opening…"},
    {TText::EncryptingBusy, u"Шифрование…", u"Encrypting…"},

    // Secret fields shown as dots.
    {TText::SecretHiddenAccess, u"%1, скрыто", u"%1, hidden"},
    {TText::SecretReveal, u"Показать значение (Ctrl+H)", u"Show the value (Ctrl+H)"},
    {TText::SecretHide, u"Скрыть значение (Ctrl+H)", u"Hide the value (Ctrl+H)"},
    {TText::MenuRevealSecret, u"Показать или скрыть с&екрет", u"Show or &hide the secret"},
    {TText::ExportShowAsk, u"Экспорт покажет все пароли открытым текстом. Показать его?",
     u"The export shows every password in plain text. Show it?"},
    // The health report of the passwords.
    {TText::MenuHealthReport, u"Отчёт о &паролях", u"Password &health report"},
    {TText::ReportTitle, u"Отчёт о паролях", u"Password health report"},
    {TText::ReportWeak, u"Слабые пароли: %1", u"Weak passwords: %1"},
    {TText::ReportReused, u"Пароли, общие для нескольких профилей: %1", u"Passwords used by more than one profile: %1"},
    {TText::ReportReusedGroup, u"Один пароль у профилей: %1", u"One password held by %1 profiles"},
    {TText::ReportOld, u"Пароли, не менявшиеся больше года: %1", u"Passwords unchanged for more than a year: %1"},
    {TText::ReportOldUnknown,
     u"Файл не хранит время изменения полей (совместимый формат его не записывает), поэтому возраст паролей "
     u"неизвестен.",
     u"The file keeps no times of change of its fields (the compatible format does not store them), so the age of "
     u"the passwords is not known."},
    {TText::ReportBreached, u"Пароли из списка утечек: %1", u"Passwords found in the breach list: %1"},
    {TText::ReportBreachNotChecked,
     u"Пароли ещё не проверены по списку утечек. Список загружается отдельно; сами пароли никуда не отправляются.",
     u"The passwords have not been looked up in a breach list. The list is downloaded separately; the passwords "
     u"themselves are sent nowhere."},
    {TText::ReportNoPassword, u"Профили без пароля: %1", u"Profiles without a password: %1"},
    {TText::ReportScore, u"оценка %1 из 4", u"score %1 of 4"},
    {TText::ReportChanged, u"изменён %1", u"changed %1"},
    {TText::ReportBreachCount, u"встречается в утечках: %1", u"seen in breaches: %1"},
    {TText::ReportWeakShort, u"слишком короткий", u"too short"},
    {TText::ReportWeakWord, u"распространённое слово или пароль", u"a common word or password"},
    {TText::ReportWeakLeet, u"распространённое слово с похожими знаками вместо букв",
     u"a common word with look-alike characters for letters"},
    {TText::ReportWeakRepeat, u"повторяющиеся знаки или части", u"repeated characters or parts"},
    {TText::ReportWeakSequence, u"последовательность букв или цифр", u"a run of letters or digits"},
    {TText::ReportWeakKeyboard, u"соседние клавиши подряд", u"a path of neighbouring keys"},
    {TText::ReportWeakDate, u"дата или год", u"a date or a year"},
    {TText::ReportCheckBreaches, u"Проверить по списку утечек…", u"Check against a breach list…"},
    {TText::ReportBreachFilter, u"Списки хешей SHA-1 (*.txt);;Все файлы (*)",
     u"SHA-1 hash lists (*.txt);;All files (*)"},
    {TText::ReportOpenHint, u"Двойной щелчок или Enter открывает профиль.",
     u"A double click or Enter opens the profile."},
    {TText::CliHelpReport,
     u"Вывести отчёт о паролях: слабые, общие для нескольких профилей, не менявшиеся больше года, из списка утечек "
     u"(с --breached) и профили без пароля.\nПаролем считается поле с подписью вроде «Пароль» или PIN; сами пароли "
     u"не выводятся.",
     u"Print a report on the passwords: weak ones, ones used by more than one profile, ones unchanged for more than a "
     u"year, ones in a breach list (with --breached), and profiles without a password.\nA password is a field with a "
     u"caption such as Password or PIN; the passwords themselves are not printed."},
    {TText::CliHelpReportBreached,
     u"Проверить каждый пароль по файлу PATH — отсортированному списку хешей SHA-1 утёкших паролей (строки "
     u"HASH:COUNT, как их записывает загрузчик Pwned Passwords). Файл читается по частям; ничего не отправляется в "
     u"сеть.",
     u"Look every password up in PATH, a sorted list of SHA-1 hashes of breached passwords (HASH:COUNT lines, as the "
     u"Pwned Passwords downloader writes them). The file is read in small parts; nothing goes to the network."},

    // The strong format, version 2.
    {TText::StrongLanesBounds,
     u"Получение ключа требует %1 потоков (линий), а допустимо от 1 до %2 и не меньше 8 КиБ памяти на каждую "
     u"(памяти %3 КиБ). Файл повреждён или записан не этой программой.",
     u"The key derivation asks for %1 lanes; 1 to %2 are accepted, with at least 8 KiB of memory for each (%3 KiB "
     u"are given). The file is damaged or was not written by this program."},
    {TText::StrongKdfFailed, u"Ключ не получить: Argon2id сообщает «%1».",
     u"The key cannot be derived: Argon2id reports \"%1\"."},
    {TText::StrongKeySlotsTooLong, u"область слотов ключей длиной %1 байт длиннее допустимых %2.",
     u"its key slot area of %1 bytes is longer than the %2 accepted."},
    {TText::StrongKeySlotsDamaged, u"запись области слотов ключей со смещением %1 выходит за её границу.",
     u"the entry of its key slot area at offset %1 runs past the area's end."},
    {TText::StrongNeedsNewerKeySlot,
     u"Файл контейнера требует слот ключа типа %1, которого эта программа не знает: он записан более новой "
     u"программой.",
     u"The container file needs a key slot of type %1, which this program does not know: it was written by a newer "
     u"program."},
    {TText::StrongNeedsNewerBlock,
     u"Файл контейнера содержит обязательный блок данных типа %1, которого эта программа не знает: он записан более "
     u"новой программой.",
     u"The container file holds a required block of type %1, which this program does not know: it was written by a "
     u"newer program."},
    {TText::StrongPayloadTooLarge,
     u"его содержимое в распакованном виде объявлено в %1 байт, а допустимо не больше %2.",
     u"its content declares %1 bytes unpacked; at most %2 are accepted."},
    {TText::StrongUnpackFailed, u"его сжатое содержимое не распаковывается в объявленный размер.",
     u"its compressed content does not unpack to the size it declares."},
    {TText::StrongBlockDamaged, u"блок данных типа %1 со смещением %2 повреждён.",
     u"its block of type %1 at offset %2 is damaged."},
    {TText::StrongMetaMismatch, u"в блоке данных типа %1 записей %2, а в контейнере %3.",
     u"its block of type %1 has %2 entries where the container has %3 records."},
    {TText::StrongTooLargeToSave,
     u"Содержимое контейнера занимает %1 байт, а файл с сильной защитой вмещает не больше %2.",
     u"The container's content takes %1 bytes; a strong file holds at most %2."},

    // The record layer: identities, history and the recycle bin, and the
    // command-line companion's history, trash, restore and purge
    {TText::VaultMetaMismatch, u"Данные записей файла не соответствуют его контейнеру: %1 вместо %2.",
     u"The record data of the file does not fit its container: %1 entries for %2 records."},
    {TText::CliHelpHistory, u"Показать прежние версии профиля NAME: номер, время изменения и имя, от самой старой.",
     u"List the earlier versions of the profile NAME: number, time of the change and name, oldest first."},
    {TText::CliHelpTrash, u"Показать корзину: имя, путь группы и время удаления каждого удалённого профиля.",
     u"List the recycle bin: the name, group path and time of deletion of each deleted profile."},
    {TText::CliHelpRestore,
     u"Вернуть профилю NAME версию N (--version N) как новую версию или вернуть удалённый профиль из корзины "
     u"(--deleted NAME) в его прежнюю группу, а если её больше нет, в корень.",
     u"Make version N of the profile NAME its current one as a new version (--version N), or bring a deleted "
     u"profile back from the recycle bin (--deleted NAME) into its old group, or the root when that group is gone."},
    {TText::CliHelpRestoreVersion, u"Номер версии, как его показывает history.",
     u"The number of the version, as history shows it."},
    {TText::CliHelpRestoreDeleted, u"Имя удалённого профиля, как его показывает trash.",
     u"The name of the deleted profile, as trash shows it."},
    {TText::CliHelpPurge, u"Удалить навсегда профиль NAME из корзины или, без NAME, очистить всю корзину.",
     u"Delete the profile NAME from the recycle bin for good or, without NAME, empty the whole bin."},
    {TText::CliRestoreWhich, u"Укажите либо NAME и --version N, либо --deleted NAME.",
     u"Give either NAME with --version N or --deleted NAME."},
    {TText::CliNoVersion, u"У профиля «%2» нет версии %1 (версий: %3).",
     u"The profile \"%2\" has no version %1 (it has %3)."},
    {TText::CliBadVersion, u"--version ждёт целое число не меньше 1.", u"--version takes a whole number of 1 or more."},
    {TText::CliNotInBin, u"В корзине нет профиля «%1».", u"The recycle bin holds no profile named \"%1\"."},
    {TText::CliAmbiguousInBin, u"Имя «%1» носят несколько профилей в корзине; выберите один с помощью --index:",
     u"More than one profile in the recycle bin is named \"%1\"; choose one with --index:"},

    // A profile's earlier versions in the editor, and the recycle bin.
    {TText::HistoryButton, u"История", u"History"},
    {TText::HistoryHint, u"Прежние версии профиля (Ctrl+Shift+H)", u"Earlier versions of the profile (Ctrl+Shift+H)"},
    {TText::MenuHistory, u"История про&филя", u"Profile h&istory"},
    {TText::HistoryTitle, u"История профиля «%1»", u"History of \"%1\""},
    {TText::HistoryListLabel, u"Прежние версии, новые сверху:", u"Earlier versions, newest first:"},
    {TText::HistoryRow, u"%1 — «%2»", u"%1 — \"%2\""},
    {TText::HistoryConflictRow, u"%1 — «%2» (конфликт при слиянии)", u"%1 — \"%2\" (from a merge conflict)"},
    {TText::HistoryEmpty, u"У этого профиля нет прежних версий.", u"This profile has no earlier versions."},
    {TText::HistoryRestore, u"Восстановить эту версию", u"Restore this version"},
    {TText::HistoryBack, u"Назад к профилю", u"Back to the profile"},
    {TText::HistoryRestoreAsk, u"Восстановить версию профиля «%1» от %2? Нынешняя версия останется в истории.",
     u"Restore the version of \"%1\" from %2? The current version stays in the history."},
    {TText::HistoryDiscardsInput, u"Несохранённые изменения в редакторе будут отброшены.",
     u"The changes not saved in the editor are discarded."},
    {TText::HistoryGone, u"Этой версии профиля больше нет.", u"This version of the profile is no longer there."},
    {TText::HistoryAccess, u"Прежние версии профиля", u"Earlier versions of the profile"},
    {TText::MemoryOnlyNotice,
     u"Файл в совместимом формате не хранит ни историю, ни корзину: они пропадут, когда файл будет закрыт.",
     u"A file in the compatible format keeps neither history nor recycle bin: they last until the file is closed."},
    {TText::BinEntry, u"Корзина", u"Recycle bin"},
    {TText::BinEntryCount, u"Корзина (%1)", u"Recycle bin (%1)"},
    {TText::MenuBin, u"О&ткрыть корзину", u"Open the recycle &bin"},
    {TText::BinColumnName, u"Профиль", u"Profile"},
    {TText::BinColumnGroup, u"Прежняя группа", u"Former group"},
    {TText::BinColumnDeleted, u"Удалён", u"Deleted"},
    {TText::BinGroupGone, u"%1 (группа удалена)", u"%1 (group deleted)"},
    {TText::BinGroupGoneUnnamed, u"(удалённая группа)", u"(a deleted group)"},
    {TText::BinRestore, u"Восстановить", u"Restore"},
    {TText::BinPurge, u"Удалить навсегда", u"Delete for good"},
    {TText::BinEmpty, u"Очистить корзину", u"Empty the bin"},
    {TText::BinIsEmpty, u"Корзина пуста.", u"The recycle bin is empty."},
    {TText::BinPurgeAsk, u"Удалить профиль «%1» навсегда? Вернуть его будет нельзя.",
     u"Delete the profile \"%1\" for good? It cannot be brought back."},
    {TText::BinEmptyAsk, u"Очистить корзину? Профили в ней (%1) будет нельзя вернуть.",
     u"Empty the recycle bin? The profiles in it (%1) cannot be brought back."},
    {TText::BinRestoredInto, u"Профиль «%1» восстановлен в группу «%2».",
     u"The profile \"%1\" is back in the group \"%2\"."},
    {TText::BinRestoredElsewhere, u"Профиль «%1» восстановлен в группу «%2»: его прежней группы больше нет.",
     u"The profile \"%1\" is back in \"%2\": its former group is gone."},
    {TText::BinPurged, u"Профиль «%1» удалён навсегда.", u"The profile \"%1\" is deleted for good."},
    {TText::BinEmptied, u"Корзина очищена.", u"The recycle bin was emptied."},
    {TText::BinGone, u"Этого профиля уже нет в корзине.", u"This profile is no longer in the recycle bin."},
    {TText::BinAccess, u"Удалённые профили", u"Deleted profiles"},

    // Setting up a one-time password in the editor, and its QR code
    {TText::OtpSecretEmpty, u"Введите секрет одноразового пароля: буквы A–Z и цифры 2–7.",
     u"Type the secret of the one-time password: letters A–Z and digits 2–7."},
    {TText::OtpSecretBadCharacter,
     u"Знак «%1» (позиция %2) не входит в base32: секрет пишется буквами A–Z и цифрами 2–7, пробелы допустимы.",
     u"The character \"%1\" (position %2) is not base32: a secret is written with letters A–Z and digits 2–7; "
     u"blanks are allowed."},
    {TText::OtpSecretPaddingInside, u"Знаки «=» могут стоять только в конце секрета.",
     u"The \"=\" signs may only stand at the end of the secret."},
    {TText::OtpSecretNoWholeByte,
     u"Секрет неполный: по его длине не получается целого числа байтов. Проверьте, не пропущена ли буква.",
     u"The secret is incomplete: its length gives no whole number of bytes. Check that no letter is missing."},
    {TText::OtpSetupBadOptions, u"Число цифр должно быть от 6 до 10, а период — не меньше секунды.",
     u"The digits must be 6 to 10, and the period at least one second."},
    {TText::OtpSetupHint, u"Настроить одноразовый пароль (TOTP)", u"Set up a one-time password (TOTP)"},
    {TText::OtpSetupTitle, u"Одноразовый пароль", u"One-time password"},
    {TText::OtpSetupText, u"Адрес otpauth:// или секрет:", u"otpauth:// URI or secret:"},
    {TText::OtpSetupTextHint,
     u"Вставьте адрес otpauth://totp/… из сайта или другой программы либо введите секрет base32 и выберите "
     u"параметры ниже.",
     u"Paste an otpauth://totp/… URI from the site or another program, or type a base32 secret and pick the "
     u"options below."},
    {TText::OtpSetupIssuer, u"Сервис:", u"Issuer:"},
    {TText::OtpSetupAccount, u"Учётная запись:", u"Account:"},
    {TText::OtpSetupAlgorithm, u"Алгоритм:", u"Algorithm:"},
    {TText::OtpSetupDigits, u"Цифр в коде:", u"Digits:"},
    {TText::OtpSetupPeriod, u"Период, с:", u"Period, s:"},
    {TText::OtpSetupSteam, u"Код Steam (пять букв)", u"Steam code (five letters)"},
    {TText::OtpSetupFromUri, u"Параметры берутся из адреса.", u"The options come from the URI."},
    {TText::OtpSetupOk, u"Готово", u"Done"},
    {TText::OtpSetupCancel, u"Отмена", u"Cancel"},
    {TText::OtpSetupNoRoom, u"В профиле уже пятнадцать полей: для одноразового пароля нет свободной строки.",
     u"The profile has fifteen fields already: there is no row left for the one-time password."},
    {TText::OtpQrHint, u"Показать QR-код одноразового пароля", u"Show the QR code of the one-time password"},
    {TText::OtpQrAskReveal, u"QR-код содержит секрет одноразового пароля. Показать секрет и QR-код?",
     u"The QR code holds the secret of the one-time password. Show the secret and the QR code?"},
    {TText::OtpQrAccess, u"QR-код одноразового пароля", u"QR code of the one-time password"},
    {TText::OtpQrClose, u"Скрыть QR-код", u"Hide the QR code"},
    {TText::OtpQrTooLong, u"Адрес одноразового пароля слишком длинный для QR-кода.",
     u"The one-time password URI is too long for a QR code."},

    // ---- The merge of two copies of one vault ----
    {TText::MergeOtherVault, u"Другая копия принадлежит другому хранилищу: их идентификаторы не совпадают.",
     u"The other copy belongs to another vault: their vault identities differ."},
    {TText::CliHelpMerge,
     u"Слить в FILE другие копии того же хранилища (OTHER...).\nПрофили сопоставляются по их идентификаторам; из "
     u"каждой копии берётся то, что в ней изменено позже. Изменённое обеими копиями по-разному — конфликт: "
     u"побеждает более позднее изменение, проигравшая версия остаётся в истории профиля. Другие файлы должны быть "
     u"в стойком формате и принадлежать тому же хранилищу; они открываются паролем FILE.\nКод выхода: 0 — слито, "
     u"4 — слито с конфликтами, 1 — ошибка.",
     u"Merge other copies of the same vault (OTHER...) into FILE.\nProfiles are matched by their identities; "
     u"from each copy the merge takes what it changed later. A part both copies changed to different values is a "
     u"conflict: the later change wins and the losing version stays in the profile's history. The other files "
     u"must be in the strong format and hold the same vault; they open with the password of FILE.\nExit status: "
     u"0 merged, 4 merged with conflicts, 1 error."},
    {TText::CliHelpMergeDryRun, u"Показать, что даст слияние, ничего не записывая.",
     u"Show what the merge would do without writing anything."},
    {TText::CliMergeNotStrong,
     u"Файл %1 в совместимом формате: у него нет идентификатора хранилища, и слить его нельзя.",
     u"The file %1 is in the compatible format: it has no vault identity and cannot be merged."},
    {TText::CliMergeNotSameVault, u"Файл %1 — копия другого хранилища, не %2; ничего не слито.",
     u"The file %1 is a copy of another vault than %2; nothing was merged."},
    {TText::CliMergeWrongPassword, u"Файл %1 не открывается паролем этого хранилища; ничего не слито.",
     u"The file %1 does not open with the password of this vault; nothing was merged."},
    {TText::CliMergeSummary,
     u"%1: добавлено профилей и групп: %2, изменено: %3, удалено: %4, восстановлено: %5, конфликтов: %6.",
     u"%1: profiles and groups added: %2, changed: %3, deleted: %4, restored: %5; conflicts: %6."},
    {TText::CliMergeNothing, u"%1: сливать нечего, копии совпадают.", u"%1: nothing to merge, the copies agree."},
    {TText::CliMergeDryRun, u"Пробный запуск: ничего не записано.", u"Dry run: nothing was written."},
    {TText::CliMergeConflict, u"конфликт: профиль «%1», %2", u"conflict: profile \"%1\", %2"},
    {TText::MergePartCaption, u"название", u"caption"},
    {TText::MergePartNote, u"заметка", u"note"},
    {TText::MergePartGroup, u"группа", u"group"},
    {TText::MergePartField, u"поле «%1»", u"field \"%1\""},
    {TText::CliMergedBeforeSave,
     u"Файл %1 изменился на диске после чтения; его изменения слиты с вашими перед записью. %2",
     u"The file %1 changed on disk since it was read; its changes were merged with yours before the save. %2"},

    // The Secret Service.
    {TText::SecretServe, u"Отдавать пароли группы «Secret Service» другим программам",
     u"Give the passwords of the group \"Secret Service\" to other programs"},
    {TText::SecretAsk, u"Спрашивать, прежде чем программа получит пароль", u"Ask before a program gets a password"},
    {TText::SecretServing, u"Хранилище служит другим программам как Secret Service.",
     u"The vault serves other programs as the Secret Service."},
    {TText::SecretTaken,
     u"Службу Secret Service уже предоставляет другая программа (например, GNOME Keyring или KeePassXC); "
     u"хранилище её не заменяет.",
     u"Another program (such as GNOME Keyring or KeePassXC) already provides the Secret Service; "
     u"the vault does not take its place."},
    {TText::SecretNoBus, u"Нет сеансовой шины D-Bus: служба Secret Service недоступна.",
     u"There is no D-Bus session bus: the Secret Service is not offered."},
    {TText::SecretReadAsk, u"Программа просит пароль профиля «%1». Выдать его?",
     u"A program asks for the password of the profile \"%1\". Give it?"},
    // The window's merge of a strong file changed on disk.
    {TText::FileChangedOnDiskMerge,
     u"Файл %1 изменён другой программой после того, как его открыли здесь.\n"
     u"Объединить его изменения со сделанными здесь (ничего не пропадёт), загрузить файл заново (изменения, "
     u"сделанные здесь после последнего сохранения, пропадут), записать поверх него (пропадут изменения другой "
     u"программы) или отменить сохранение?",
     u"The file %1 was changed by another program after it was opened here.\n"
     u"Merge its changes with the ones made here (nothing is lost), reload it from disk (the changes made here "
     u"since the last save are lost), save over it (the other program's changes are lost), or cancel the save?"},
    {TText::FileMerge, u"Объединить", u"Merge"},
    {TText::FileMerged, u"Изменений с другого устройства объединено: %1; конфликтов сохранено в истории: %2.",
     u"Changes from another device merged: %1; conflicts kept in history: %2."},
};

// Walks the table and compares the id in each row with the row's own index, stopping at the first
// difference. It is constexpr so that a static_assert can run it during compilation, which costs
// the running program nothing. It looks at ids only, not at the texts. It also cannot tell that
// rows are missing at the end, because the rows that are there would still match; the comparison
// with TText::Count covers that case.
constexpr bool RowsInEnumOrder()
{
    // The bound is the number of rows really written, since the array takes its size from its
    // initialisers. Using TText::Count here instead would read past the end of a table that is too
    // short, and in a constant expression that is a compile error with a less helpful message than
    // the assertion on the size.
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        // One comparison finds swapped, left out and repeated rows. With the first two rows
        // swapped, Rows[0].Id is SpinDecrease, which is 1, and 1 != 0 ends the walk at once. With
        // the DefaultCaptions row left out, CliNotAContainer, number 3, would stand at index 2,
        // and 3 != 2. With a row written twice, the second copy stands one index above its id.
        // Numbers are compared, so the ids must count up from 0 without gaps.
        if (static_cast<std::size_t>(Rows[i].Id) != i)
            return false;
    }
    // Reaching this point means that row i carries id i for the whole table as written. Repeated
    // ids are ruled out by this as well, since one id cannot equal two different indexes. How many
    // ids the enum has plays no part in the result.
    return true;
}
// Stops the build when a row is out of place. Without it a misplaced row would still compile, and
// getText would return the text of a different id: one row left out near the top would shift the
// texts of all the ids after it by one. When this fails after an edit, compare the place of the
// new or moved row with the place of its id in the enum.
static_assert(RowsInEnumOrder(), "OwnTexts: one row per id, in the order of TText");
// Catches what the order check lets through, which is a table that ends too early or too late. If
// the row of the last id is left out, the rows before it still match their indexes, but the size
// is Count - 1 and the build stops here. An extra row at the end carrying the id Count would pass
// the order check too, and fails here with Count + 1. For this to work, Count has to stay the last
// name in the enum, so that its value equals the number of ids before it.
static_assert(std::size(Rows) == static_cast<std::size_t>(TText::Count), "OwnTexts: a row for every id");

} // namespace

// Returns the text of an id as a new QString, with its markers such as %1 still in place; filling
// them in is left to the caller. The same goes for other signs inside the texts: the semicolons of
// caption lists such as "Login;Password", the double semicolons between file filters and the
// ampersands before menu letters all come back as written. The language rule differs from that of
// getCap, getMenu and getMsg, which give the empty text for a language other than "ru" and "en":
// here such a language gets English.
QString getText(const QString &lang, TText id)
{
    // The cast to an unsigned type lets a single comparison check both ends of the range. If a
    // negative number had been cast to TText, it would turn into a very large index here and be
    // turned away like any other number past the end.
    const auto index = static_cast<std::size_t>(id);
    // The assertions prove that each id below Count has a row, so this branch is for values that
    // are no text id: Count itself, whose index equals the number of rows, or a number cast to
    // TText from elsewhere. Such a value gets a null QString, which is also empty, instead of a
    // read past the end of the table. The caller receives no other sign of the failure, so an
    // unexpectedly blank label can be a hint of a wrong id.
    if (index >= std::size(Rows))
        return QString();
    // The index can be used directly because row i is known to hold id i; for example,
    // DefaultCaptions is number 2 and its texts are in Rows[2]. The reference avoids copying the
    // row and stays valid, as the table lasts for the whole run.
    const TTextRow &row = Rows[index];
    // The comparison is exact and minds the case, so "RU", "ru_RU" and an empty language all
    // select the English text; a locale name has to be reduced to "ru" or "en" first, as
    // LanguageFromLocale does. No length is passed, so fromUtf16 reads up to the zero that ends
    // the literal, and a zero character inside a text would cut it short there. The characters are
    // copied into the result, so the caller may change its string, for instance by filling in
    // markers, without touching the table.
    return QString::fromUtf16(lang == u"ru" ? row.Russian : row.English);
}
