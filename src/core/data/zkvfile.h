#pragma once

// The ".zkv" table file: one table as an XML data packet (field list, then the
// rows as attributes). Read with pugixml into the column store; written by hand
// into one buffer and renamed over the old file, so a failed write never leaves
// a half-written table.

#include "data/status.h"

#include <QByteArray>
#include <QString>

namespace zelkor::data {

class Dataset;

// Replaces the dataset's structure and rows with the packet's. On failure the
// dataset is left as it was and the message names the file.
Status readPacket(const QString& path, Dataset& ds);
// The same from bytes in memory (the file name is only for messages).
Status readPacketBytes(QByteArray bytes, const QString& nameForMessages, Dataset& ds);

// Writes every row of the dataset, filter or not, to path atomically
// (path + ".tmp", flushed, then renamed over path).
Status writePacket(const Dataset& ds, const QString& path);
QByteArray packetBytes(const Dataset& ds);

} // namespace zelkor::data
