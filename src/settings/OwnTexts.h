#pragma once

#include <QString>

// Texts of this program that the interface tables (getCap, getMenu, getMsg)
// do not hold: notices and errors added beside them. Every text has a Russian
// and an English form, so nothing the user sees is English only under the
// Russian interface. New texts get an id here and a row in OwnTexts.cpp.
enum class TText {
    SpinIncrease, // hint of a spinner's up arrow
    SpinDecrease, // hint of a spinner's down arrow

    // Main window: notices and errors of the window's own
    NoFileToRekey,     // a password change with no container file yet
    PasswordTooLong,   // a master password over the limit; %1 is the limit
    TemplateGroupGone, // a template saved for a group that no longer exists
    UnknownError,      // an error that carries no text

    Count // not a text: the number of texts
};

// The text of id in lang ("ru" or "en"); any other language reads English.
QString getText(const QString &lang, TText id);
