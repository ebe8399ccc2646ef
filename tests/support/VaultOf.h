// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Vault.h"

// A vault over a test's container for one call: the operations take it where
// they take a vault, and when it goes (at the end of the statement) the
// container holds what the vault then holds. The tests of the container's
// rules keep their containers this way; the meta is made up afresh at every
// call, so what it keeps is tested on a TVault of its own.
class TVaultOf
{
public:
    explicit TVaultOf(TCont &cont) : m_cont(cont) { m_vault.Adopt(cont); }
    TVaultOf(const TVaultOf &) = delete;
    TVaultOf &operator=(const TVaultOf &) = delete;
    ~TVaultOf() { m_cont = m_vault.Cont(); }

    operator TVault &() { return m_vault; }

private:
    TCont &m_cont;
    TVault m_vault;
};
