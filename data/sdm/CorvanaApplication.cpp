/*
 * Wraps Qt's event delivery in a try block, so that an exception leaving an event handler is
 * dropped or shown and the event loop goes on.
 */
#include "sdm/CorvanaApplication.h"

#include "db/DbError.h"
#include "messages/MessageSink.h"
#include "sdm/Messages.h"

CorvanaApplication::CorvanaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool CorvanaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort &) {
        return true;
    } catch (const EDatabaseError &e) {
        // Caught ahead of std::exception so that the QString text is shown without a local 8-bit
        // conversion.
        messageSink().showError(e.message());
        return true;
    } catch (const std::exception &e) {
        messageSink().showError(QString::fromLocal8Bit(e.what()));
        return true;
    }
}
