// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AccountSave.h"
#include "core/model/Records.h"

#include <QList>
#include <QString>

// Changes to the field rows of an editor page made by name rather than by
// row, for callers without a page (kestrova-cli). The page is then written
// with SaveAccountForm, as the editor writes it.

// Gives the first row captioned caption the value. Without such a row, the
// first row whose caption and value are both empty takes both, else a new
// row is appended. Returns false and changes nothing when all MaxFieldRows
// rows are taken.
bool SetFieldRow(QList<TFieldRow> &rows, const QString &caption, const QString &value);

// Removes the first row captioned caption; false when there is none.
bool RemoveFieldRow(QList<TFieldRow> &rows, const QString &caption);

// Whether a live profile other than exceptId is named name in the group
// groupId. A profile without group and one in the root are both listed under
// the root, so groups 0 and 1 count as one place.
bool ProfileNameTaken(const TCont &cont, const QString &name, int32_t groupId, int32_t exceptId = 0);
