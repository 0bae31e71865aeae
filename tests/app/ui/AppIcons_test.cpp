#include "app/ui/AppIcons.h"
#include "entry/BukkenKinds.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

// The lists tell kinds apart by their pictures: every kind with an icon key of its own must get a
// picture of its own, drawn at every size the lists ask for.
class AppIconsTest : public QObject {
    Q_OBJECT

private slots:
    void everyKindHasAPictureOfItsOwn() {
        QSet<QByteArray> seen;
        for (int kind : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 14}) {
            const QString key = BukkenKindIcon(kind);
            const QIcon icon = AppIcons::Icon(key);
            for (int size : {16, 32}) {
                const QImage image = icon.pixmap(size, size).toImage();
                QCOMPARE(image.size(), QSize(size, size));
                QVERIFY2(!image.isNull() && image.pixelColor(size / 2, size / 2).alpha() + image.pixelColor(size / 2, size - 2).alpha() > 0,
                         qPrintable(key));
            }
            const QImage small = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            const QByteArray bits(reinterpret_cast<const char *>(small.constBits()), small.sizeInBytes());
            QVERIFY2(!seen.contains(bits), qPrintable(key + QStringLiteral(" looks like another kind")));
            seen.insert(bits);
        }
    }

    // The window icon comes from the PNGs linked in as resources; a resource that did not reach
    // the program gives an icon without pictures, and the desktop shows a blank window.
    void applicationIconHasEveryShippedSize() {
        const QIcon icon = AppIcons::Application();
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QImage image = icon.pixmap(size, size).toImage();
            QVERIFY2(!image.isNull(), qPrintable(QString::number(size)));
            QCOMPARE(icon.actualSize(QSize(size, size)), QSize(size, size));
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            QVERIFY2(image.pixelColor(size / 2, size / 2).alpha() == 255, qPrintable(QString::number(size)));
        }
    }
};

QTEST_MAIN(AppIconsTest)
#include "AppIcons_test.moc"
