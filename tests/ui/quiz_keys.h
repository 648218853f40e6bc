#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Answers the active question window from the keyboard, as a learner would: into the
// field (Tab to it first where the button has the focus), then back to the button and
// press it with `pressKey`.
inline void answerFromKeyboard(QWidget* window, const QString& answer,
                               Qt::Key pressKey = Qt::Key_Space) {
    const bool fieldFirst = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
    if (!fieldFirst)
        QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), answer);
    QTest::keyClick(QApplication::focusWidget(), fieldFirst ? Qt::Key_Tab : Qt::Key_Backtab,
                    fieldFirst ? Qt::NoModifier : Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), pressKey);
}
