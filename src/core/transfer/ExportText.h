// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"

#include <QString>

// The readable export of a container: for every live profile in array order,
// "<Group caption>\t<group path>", "<Account caption>\t<name>", one
// "<caption>\t<value>" line per field, then an empty line. Every line ends in
// "\n"; groupWord and accountWord are the captions of the current language.
QString ExportContText(const TCont &cont, const QString &groupWord, const QString &accountWord);
