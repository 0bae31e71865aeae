#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>

// LHA archives written byte by byte, stored (-lh0-) with level-2 headers, so that a test can
// make members no honest packer would: any name, a wrong CRC, a link, a cut-off end.
class HandMadeLha {
public:
    struct Member {
        QByteArray path;  // as stored; the part before the last "/" goes into the folder field
        QByteArray data;
        QByteArray method = "-lh0-";
        int crcDelta = 0;  // added to the right CRC
        QByteArray folder = {};  // when set, the folder field's bytes exactly as given
    };

    static uint16_t Crc16(const QByteArray &bytes) {
        uint16_t crc = 0;
        for (char c : bytes) {
            crc ^= static_cast<unsigned char>(c);
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        return crc;
    }

    static QByteArray Archive(const QList<Member> &members) {
        QByteArray out;
        for (const Member &member : members) out += Header(member) + member.data;
        out += '\0';
        return out;
    }

    static void Save(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }

private:
    static void Put16(QByteArray &bytes, int value) {
        bytes += char(value & 0xff);
        bytes += char((value >> 8) & 0xff);
    }
    static void Put32(QByteArray &bytes, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes += char((value >> (8 * i)) & 0xff);
    }
    static void Extended(QByteArray &bytes, char type, const QByteArray &data) {
        Put16(bytes, data.size() + 3);
        bytes += type;
        bytes += data;
    }

    static QByteArray Header(const Member &member) {
        const int slash = member.path.lastIndexOf('/');
        QByteArray folder = slash >= 0 ? member.path.left(slash + 1) : QByteArray();
        folder.replace('/', '\xff');
        if (!member.folder.isEmpty()) folder = member.folder;
        const QByteArray name = member.path.mid(slash + 1);
        QByteArray header;
        Put16(header, 0);  // total size, set below
        header += member.method;
        Put32(header, member.data.size());
        Put32(header, member.data.size());
        Put32(header, 1700000000);
        header += char(0x20);
        header += char(2);
        Put16(header, (Crc16(member.data) + member.crcDelta) & 0xffff);
        header += 'U';
        Extended(header, 0x01, name);
        if (!folder.isEmpty()) Extended(header, 0x02, folder);
        Put16(header, 0);
        header[0] = char(header.size() & 0xff);
        header[1] = char((header.size() >> 8) & 0xff);
        return header;
    }
};
