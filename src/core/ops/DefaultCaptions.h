// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The captions a new profile starts with, below the options that hold them
// (Set3Edit1) and the import that names its fields by them.

inline constexpr int MaxDefaultCaptions = 15;

// "Логин;Пароль" for "ru", "Login;Password" for any other language.
QString DefaultCaptionsFor(const QString &lang);

// The captions of a new profile from the text of Set3Edit1: the parts between
// the ";" characters, empty parts skipped, at most 15.
QStringList DefaultCaptions(const QString &set3Edit1);
