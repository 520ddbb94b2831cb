#include "dialogs/RenameForm.h"

#include "tests/dialogs/TextsShown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

// The Rename dialog's caption in the font the dialog gets: it shows whole, and the edit box
// makes room for it and keeps its right edge.
class TestRenameForm : public QObject
{
    Q_OBJECT

private slots:
    void caption_data() { AddFontRows(); }

    void caption()
    {
        QFETCH(int, pixelSize);
        QFETCH(bool, fits);
        TfrmRename rename;
        UseFontSize(rename, pixelSize);
        const auto *caption = rename.findChild<QLabel *>("lblNewName");
        const QLineEdit *edit = rename.edtFilename();
        QCOMPARE(caption->text(), QString("&New Name:"));
        QCOMPARE(caption->buddy(), edit);

        QVERIFY2(NotWhole(*caption).isEmpty(), qPrintable(NotWhole(*caption)));
        const QList<const QWidget *> widgets { caption, edit,
            rename.findChild<QPushButton *>("btnOk"),
            rename.findChild<QPushButton *>("btnCancel") };
        QVERIFY2(Overlapping(widgets).isEmpty(), qPrintable(Overlapping(widgets)));

        const QSize text = caption->sizeHint();
        if (fits)
            QVERIFY(text.width() <= 56 && text.height() <= 13);
        const int width = std::max(56, text.width());
        QCOMPARE(caption->geometry(), QRect(8, 12, width, std::max(13, text.height())));
        // A small gap after the caption; the right edge stays at 329.
        const int left = std::max(72, 8 + width + 8);
        QCOMPARE(edit->geometry(), QRect(left, 8, 329 - left, 21));
        QCOMPARE(widgets[2]->geometry(), QRect(176, 40, 75, 25));
        QCOMPARE(widgets[3]->geometry(), QRect(256, 40, 75, 25));
        QCOMPARE(rename.size(), QSize(337, 73));
        QCOMPARE(rename.minimumSize(), rename.size());
        QCOMPARE(rename.maximumSize(), rename.size());
    }
};

QTEST_MAIN(TestRenameForm)
#include "tst_renameform.moc"
