#pragma once

#include <QtGlobal>

// The CRC-16 that LHA archives carry for each file and header: reflected polynomial 0xA001,
// initial value 0, no final inversion. Incremental: feed the previous result back in.
class LhaCrc16 {
public:
    static quint16 update(quint16 crc, const void *data, qsizetype size);
};
