#pragma once

#include <QApplication>

// The application object. Its event dispatch is the boundary where the silent abort of
// the message routines ends the current action, and where any other error that escaped
// an event handler is shown instead of ending the program.
class CorvanaApplication : public QApplication {
    Q_OBJECT
public:
    CorvanaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
