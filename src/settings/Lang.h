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

// "ru" for a locale name of Russian, Bashkir, Sakha or Tatar as used in Russia
// (ru_RU, ba_RU, sah_RU, tt_RU, with any ".codeset" or "@modifier"), else "en".
QString LanguageFromLocale(const QString &locale);

// The system language by that rule, from LC_ALL, else LC_MESSAGES, else LANG
// (the first one that is set and not empty).
QString SystemLanguage();
