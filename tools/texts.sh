#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every text a user can see comes from the text tables
# (src/core/texts/Lang.cpp and OwnTexts.cpp), where it has a Russian and an
# English form. Lists every string literal elsewhere in src/ that reads as
# words of a language: any Cyrillic, two words with a space between them, a
# word and a full stop at the end, or a capitalised word handed straight to a
# control that shows it. Exit 1 if there is any.
#
# Not texts for the user, and not listed: comments, the messages of qWarning
# and its kin (the program's log for developers), static_assert, and font
# family names. A literal shown as it is on purpose (a name the program must
# speak in every language, a header of another program's file to match, an
# output for scripts) carries "// untranslated: WHY" on its line; a table of
# them stands between "// untranslated-begin: WHY" and "// untranslated-end".
#
#   tools/texts.sh [FOLDER]     src/ by default
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-src}

found=$(find "$folder" \( -name '*.cpp' -o -name '*.h' \) ! -path '*/core/texts/Lang.cpp' \
    ! -path '*/core/texts/OwnTexts.cpp' -print0 | sort -z | xargs -0 perl -CSD -ne '
    if (m{//\s*untranslated-begin:}) { $skip = 1; next; }
    if (m{//\s*untranslated-end}) { $skip = 0; next; }
    next if $skip || m{//\s*untranslated:};
    next if m{\b(?:qWarning|qCritical|qDebug|qInfo|qFatal|static_assert|Q_ASSERT_X?)\s*\(};
    next if m{\b(?:QFont|NamedFont)\b|[Ff]amil(?:y|ies)\b};
    next if m{^\s*(?://|/?\*)};
    # A word handed straight to a control that shows it, as a button caption.
    if (m{\b(?:setText|setToolTip|setWindowTitle|setPlaceholderText|setAccessibleName|setAccessibleDescription|setStatusTip|setTitle|addItem|addAction|addMenu|addTab)\s*\(\s*(?:QStringLiteral\(|QString\(|tr\()?\s*u?"(\p{Lu}\p{L}+)"}) {
        print "$ARGV:$.: \"$1\"\n";
        next;
    }
    # The literals of the line, with their escapes; after // outside them is a comment.
    while (m{\G(?:[^"/]|/(?!/))*?(?:u8|u|L)?"((?:[^"\\]|\\.)*)"}gc) {
        my $text = $1;
        next if $text =~ /[{}]/;    # a style sheet
        if ($text =~ /\p{Cyrillic}/ || $text =~ /\p{L}{2,}[,;:]? +\p{L}{2,}/ || $text =~ /\p{Ll}{2,}\.(?:\\n)?$/) {
            print "$ARGV:$.: \"$text\"\n";
        }
    }
    if (eof) { close ARGV; $skip = 0; }
')
if [ -n "$found" ]; then
    echo "$found" >&2
    echo "tools/texts.sh: these literals read as texts for the user; put them into the text tables" \
        "(src/core/texts/OwnTexts.h) or mark their line with // untranslated: WHY" >&2
    exit 1
fi
