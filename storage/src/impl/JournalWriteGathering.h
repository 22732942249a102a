#pragma once

namespace storage_impl {

/// The name of an SQLite VFS that is the platform's default one, except for rollback journals:
/// there, writes that follow one another end to end are gathered in memory and reach the file
/// as one write. The library writes a journal record as three pieces (page number, page,
/// checksum), one system call each, for every page a transaction first changes; gathered, a
/// pass costs a few large writes instead.
///
/// What the library asks of a file is unchanged: everything gathered is written before the
/// file is synced, read, truncated, sized, controlled or closed, and before any write that does
/// not continue it, so the file holds exactly what it would have held at every point where the
/// library relies on it. A crash loses only writes that were not yet synced, which the library
/// already expects the system to lose.
///
/// Registered with the library on the first call; any thread.
const char* journalWriteGatheringVfsName();

} // namespace storage_impl
