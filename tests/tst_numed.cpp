#include "controls/NumEd.h"

#include <QTest>

class tst_NumEd : public QObject
{
    Q_OBJECT
private slots:
    void smoke() { QCOMPARE(FloatToStrDec(149, 0, 2), QStringLiteral("149.00")); }
};

QTEST_MAIN(tst_NumEd)
#include "tst_numed.moc"
