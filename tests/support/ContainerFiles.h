// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Container files written in one step, for the tests and the benchmarks that
// need a file on disk; the product saves through its session.

#include "core/base/SafeFile.h"
#include "core/model/Vault.h"
#include "core/vaultfile/ContainerFile.h"

// Writes cont to fileName under password in the given format (see
// ContainerFileBytes) with WriteFileSafely. Throws TKestrovaError as a save
// does.
inline void SaveFile(TCont &cont, const TSecret &password, const QString &fileName, const QString &curDateTime,
                     const TFileFormat &format, const TWriteOptions &options = {}, TWriteResult *result = nullptr)
{
    WriteFileSafely(fileName, ContainerFileBytes(cont, password, curDateTime, format), options, result);
}

// Writes vault, its meta as it stands included, to fileName under password as
// a strong file at the cheapest cost: what another device's save leaves
// there. Throws TKestrovaError as a save does.
inline void SaveVaultFile(const TVault &vault, const TSecret &password, const QString &fileName,
                          const QString &curDateTime)
{
    TCont cont = vault.Cont();
    TStrongKey key;
    WriteFileSafely(fileName, ContainerFileBytes(cont, vault.Meta(), password, curDateTime,
                                                 TFileFormat::Strong(MinKdfParams), key));
}
