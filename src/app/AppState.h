// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Records.h"
#include "model/Secret.h"
#include "storage/ContainerFile.h"
#include "storage/VaultFile.h"

#include <QList>
#include <QString>

#include <cstdint>

// The state of one main window for the whole run: the open container, the file
// and password it belongs to, the selections and modes of the screens and the
// interface language. The window owns it and hands it by reference to whatever
// works on it.
struct TAppState
{
    TCont Cont;
    QString CurrentFile;      // full path of the container file in use, or empty
    TSecret CurrentPassword;  // master password of the open container, or empty
    TFileFormat CurrentFormat; // format of CurrentFile; every save keeps it
    // CurrentFile's writer's lock and what was last read from it or written
    // to it here, so that a save notices a change made on disk by another.
    TVaultFile Vault;
    // The cost of the key derivation for files made strong here: new ones and
    // compatible ones converted on the change-password page.
    TKdfParams NewFileKdf = DefaultKdfParams;
    int32_t CurGroupId = 0;   // group selected last in either group tree; 0: none
    int32_t CurAccountId = 0; // profile selected in the list or open in the editor; 0: none
    int32_t Mode = 0;         // 0: normal; 1: profiles are being moved
    QList<int32_t> MoveList;  // ids of the profiles being moved
    QList<int32_t> GridRow;   // profile id of each row of the profile list
    int32_t LastRow = 0;      // row counter of the profile editor
    QString gLang;            // "ru" or "en"; empty until the settings are read
    QString CurDateTime;      // start of the program, "dd.MM.yyyy hh:mm:ss"
    // The seconds without pointer movement and the pointer position seen last
    // are kept by the window's activity watch (TActivityWatch).
};
