// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"

#include <QString>
#include <QStringView>

// The container text: the stamp and the group records, then the profile
// section, then the field section. Sections start with U+0019, records with
// U+001B, and the four fields of a record are separated by U+001A:
//
//   DateTime {1B Id 1A ParentId 1A Name 1A Template}...
//   19 0 {1B Id 1A GroupId 1A Caption 1A Note}...
//   19 0 {1B Id 1A AccountId 1A Caption 1A Text}...
//
// The format has no escapes, so the writer drops any separator character that
// reached a stored text; every text written therefore reads back as one field.
// The stamp keeps a field separator, which does not end it.
//
// What a newer program may have added is kept: fields after the fourth of a
// record (its Rest) and everything from a separator after the third section
// on (the container's Rest) are read as they stand and written back unchanged
// in their places, so a file read and saved again keeps them byte for byte.
QString ContToString(const TCont &cont);

// Clears cont and fills it from the text. Throws TKestrovaError when the text
// has fewer than three sections, a record has fewer than four fields, or an id
// is not a 32-bit decimal integer; the message names the offending piece. On an
// error cont is left partly filled: read into a fresh container and swap.
void StringToCont(QStringView text, TCont &cont);
