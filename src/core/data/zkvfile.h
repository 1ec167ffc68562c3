#pragma once

#include <functional>

// The ".zkv" table file: one table as an XML data packet (field list, then the
// rows as attributes). Read with pugixml into the column store; written by hand
// into one buffer and renamed over the old file, so a failed write never leaves
// a half-written table.

#include "data/status.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace zelkor::data {

class Dataset;

// How a packet is read. The defaults are what the program uses; the rest is
// for tests and measurements.
struct PacketReadOptions {
    int threads = 0;              // for the fast reader; 0: one per core
    size_t pieceBytes = 0;        // rows parsed per piece; 0: chosen from the size
    bool documentOnly = false;    // read as one document tree, never the fast way
    bool* tookFastPath = nullptr; // told whether the fast reader read the rows
    std::function<void()> afterMap; // called once the file is mapped, before it is read (tests)
};

// Replaces the dataset's structure and rows with the packet's. On failure the
// dataset is left as it was and the message names the file. Only a regular
// file is read; the file is mapped, not copied into memory.
Status readPacket(const QString& path, Dataset& ds, const PacketReadOptions& options = {});
// The same from bytes in memory (the file name is only for messages).
Status readPacketBytes(QByteArray bytes, const QString& nameForMessages, Dataset& ds,
                       const PacketReadOptions& options = {});

// The rows of a table that another thread is still filling, so that its file
// is written meanwhile: the writer formats rows once they are final and stops
// when the filling fails. The table has its fields and its row count before
// the writer starts.
class RowsInProgress {
public:
    // The filler: rows [0, rows) are final.
    void rowsDone(int rows);
    // The filler: no more rows come. Returns once no row is being written,
    // so that the table may change.
    void fail();
    // The writer: waits until rows [0, end) are final and holds them; false
    // (nothing held) once the filling failed.
    bool hold(int end);
    // The writer: done with the rows it held.
    void release();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int done_ = 0;
    int held_ = 0;
    bool failed_ = false;
};

// Writes every row of the dataset, filter or not, to path atomically
// (path + ".tmp", written to disk, then renamed over path). Through a symbolic
// link the file it names is replaced; a read-only file is not replaced. With
// `filling`, rows are written as they become final; a failed filling leaves
// the file as it was.
Status writePacket(const Dataset& ds, const QString& path, RowsInProgress* filling = nullptr);

// Removes the temporary file that a save of path left when it never finished
// (the program was killed): path + ".tmp" beside the file a link names, when it
// is a regular file and no save is writing it. readPacket calls it first.
void removestaletemp(const QString& path);
// The same for every "*.zkv.tmp" file of a directory (a scenario opened).
void removestaletemps(const QString& dir);
QByteArray packetBytes(const Dataset& ds);

} // namespace zelkor::data
