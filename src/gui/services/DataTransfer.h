// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct TPageContext;

// The window's exchange of data with other password managers, from the File
// menu. Both run under the caller's error handler: a file that cannot be read
// or written throws TKestrovaError and nothing half-done is kept.

// Profiles from another manager's export (CSV, Bitwarden JSON, KeePass 2 XML
// or our own JSON, told by the content) into the open container: the user
// picks the file, sees what it brings and says Yes before anything changes;
// then the container is saved. An import that would pass the ceiling of the
// compatible format is refused and the container stays as it was.
void ImportIntoSession(const TPageContext &context);

// The open container, notes included, to a CSV or a JSON file (by the name's
// suffix; CSV when it has neither), after a warning that the secrets will
// stand there in the clear. Written owner-only and safely, as the text export.
void ExportSessionData(const TPageContext &context);
