/*
 * Drives a SANE device from the search for devices to the finished image. The constructor
 * initialises the library when no other source has done so; open() stores the handle that
 * options(), setOption() and acquire() work on, and close() gives it back. Numbers cross between
 * SANE words and doubles through sayiya and sozcuge. acquire() starts the scan and hands it to
 * cerceveleriOku, which collects each frame's bytes and passes them to a SaneImageAssembler until
 * the device marks a frame as the last.
 */
#include "scanning/SaneScannerSource.h"

#include "scanning/SaneFrames.h"

#include <QByteArray>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// SANE is one library state per process: initialised by the first source, ended by the last.
int &kullananSayisi()
{
    static int count = 0;
    return count;
}

SANE_Handle handle(void *h)
{
    return static_cast<SANE_Handle>(h);
}

QString durumMetni(SANE_Status status)
{
    return QString::fromUtf8(sane_strstatus(status));
}

QString birim(SANE_Unit unit)
{
    switch (unit) {
    case SANE_UNIT_DPI:
        return QStringLiteral("dpi");
    case SANE_UNIT_MM:
        return QStringLiteral("mm");
    case SANE_UNIT_PERCENT:
        return QStringLiteral("%");
    default:
        return {};
    }
}

double sayiya(const SANE_Option_Descriptor *d, SANE_Word w)
{
    // Fixed-point words carry 16 fraction bits: 1.5 is stored as 98304. Integer words hold the
    // number itself, so the option's type has to be known before a word is read.
    return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
}

SANE_Word sozcuge(const SANE_Option_Descriptor *d, double v)
{
    // Rounded, not cut, for integer options: 299.9999 becomes 300, where a plain cast would give
    // 299.
    return d->type == SANE_TYPE_FIXED ? SANE_FIX(v) : SANE_Word(std::lround(v));
}

// The value the option allows that is nearest to `v`.
double enYakinDeger(const SANE_Option_Descriptor *d, double v)
{
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range *r = d->constraint.range;
        const double lo = sayiya(d, r->min);
        const double hi = sayiya(d, r->max);
        const double step = sayiya(d, r->quant);
        v = qBound(lo, v, hi);
        // Steps count from the minimum, not from zero: in 50..1200 with step 100, 320 gives 2.7
        // steps, rounded to 3, so 350. The upper bound is applied again because rounding can pass
        // it: in 0..250 with step 100, 250 rounds to 300 and is brought back to 250. A step of 0
        // leaves any value in the range.
        if (step > 0)
            v = qMin(hi, lo + std::round((v - lo) / step) * step);
        return v;
    }
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word *list = d->constraint.word_list;
        double best = v;
        double distance = std::numeric_limits<double>::max();
        // Element 0 of a SANE word list is the number of values, which follow from index 1. The
        // strict comparison lets the earlier value win a tie: with 100 and 200 in the list, 150
        // becomes 100. An empty list leaves `v` as it was.
        for (SANE_Int i = 1; i <= list[0]; ++i) {
            const double candidate = sayiya(d, list[i]);
            if (std::abs(candidate - v) < distance) {
                distance = std::abs(candidate - v);
                best = candidate;
            }
        }
        return best;
    }
    return v;
}

const char *const kKullaniciAyarlari[] = {SANE_NAME_SCAN_MODE, SANE_NAME_SCAN_RESOLUTION, SANE_NAME_SCAN_SOURCE,
                                          SANE_NAME_SCAN_TL_X, SANE_NAME_SCAN_TL_Y,         SANE_NAME_SCAN_BR_X,
                                          SANE_NAME_SCAN_BR_Y};

// Stops a running scan. The device is free again once a read has answered that the scan
// was cancelled (or ended), as the library asks of its callers.
void taramayiDurdur(SANE_Handle h, QByteArray &buffer)
{
    // The cancel is only a request, so the reads below go on until the device answers with
    // something other than GOOD. What they deliver is thrown away; the buffer is just room to read
    // into. The loop has a limit so that a device that keeps sending data cannot hold the caller
    // for good.
    sane_cancel(h);
    SANE_Int length = 0;
    for (int i = 0; i < 100000; ++i)
        if (sane_read(h, reinterpret_cast<SANE_Byte *>(buffer.data()), SANE_Int(buffer.size()), &length) !=
            SANE_STATUS_GOOD)
            return;
}

// Reads every frame of one scan; the scan has been started.
ScannerSource::Result cerceveleriOku(SANE_Handle h, QImage *image, const std::function<void(int)> &progress,
                                     const std::atomic<bool> &cancel, QString *error)
{
    // `frame` counts finished frames and `frames` the expected number, which serves the progress
    // figure only; the end of the scan is decided by last_frame. *image is written after the last
    // frame, so a failed or cancelled scan leaves the caller's image untouched.
    SaneImageAssembler assembler;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    int frame = 0;
    int frames = 1;
    for (;;) {
        SANE_Parameters p;
        // Asked again for every frame: in a three-pass scan the format names the colour of the
        // current pass, and the values are reliable only once the frame has been started.
        SANE_Status status = sane_get_parameters(h, &p);
        if (status != SANE_STATUS_GOOD) {
            *error = durumMetni(status);
            return ScannerSource::Result::Failed;
        }
        if (p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE)
            frames = 3;
        // SANE gives -1 lines when the height is not known yet. `expected` is then -1 as well,
        // which turns off both the reservation and the running progress; the caller hears only the
        // final 100.
        const qint64 expected = p.lines > 0 ? qint64(p.bytes_per_line) * p.lines : -1;
        QByteArray data;
        if (expected > 0)
            data.reserve(expected);
        for (;;) {
            // Looked at between reads, so a cancel takes effect when the read in progress returns,
            // at most one buffer later.
            if (cancel) {
                taramayiDurdur(h, buffer);
                return ScannerSource::Result::Cancelled;
            }
            SANE_Int length = 0;
            status = sane_read(h, reinterpret_cast<SANE_Byte *>(buffer.data()), SANE_Int(buffer.size()), &length);
            // EOF ends this frame, not the scan: the bytes are assembled below and another frame
            // may follow.
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED)
                return ScannerSource::Result::Cancelled;
            if (status != SANE_STATUS_GOOD) {
                sane_cancel(h);
                *error = durumMetni(status);
                return ScannerSource::Result::Failed;
            }
            data.append(buffer.constData(), length);
            // Each frame has an equal share of the scale: halfway through the second of three
            // frames this is (100 + 50) / 3 = 50. The cap at 100 keeps a frame that sends more
            // than announced from running into the next one's share.
            if (expected > 0 && progress)
                progress(int((frame * 100 + qMin<qint64>(100, data.size() * 100 / expected)) / frames));
        }
        // The height follows from the bytes received: 250000 bytes at 2500 per line make 100
        // lines, and an incomplete last line is dropped. With less than one line the height stays
        // 0 and addFrame refuses the frame.
        if (p.lines <= 0 && p.bytes_per_line > 0)
            p.lines = SANE_Int(data.size() / p.bytes_per_line);
        if (!assembler.addFrame(p, data, error)) {
            sane_cancel(h);
            return ScannerSource::Result::Failed;
        }
        ++frame;
        if (p.last_frame)
            break;
        // The next pass of the same image begins with another sane_start, with no cancel in
        // between, since that would end the whole scan.
        status = sane_start(h);
        if (status != SANE_STATUS_GOOD) {
            sane_cancel(h);
            *error = durumMetni(status);
            return status == SANE_STATUS_CANCELLED ? ScannerSource::Result::Cancelled : ScannerSource::Result::Failed;
        }
    }
    // SANE wants the cancel after a complete scan too; it brings the device back to rest, ready
    // for new settings or another start.
    sane_cancel(h);
    if (progress)
        progress(100);
    *image = assembler.image();
    return ScannerSource::Result::Image;
}

} // namespace

SaneScannerSource::SaneScannerSource()
{
    if (kullananSayisi() == 0) {
        SANE_Int version = 0;
        // When this fails the count stays 0, so the next source tries again, and the destructor of
        // this one neither counts down nor calls sane_exit.
        m_initialised = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        if (!m_initialised)
            return;
    }
    m_initialised = true;
    ++kullananSayisi();
}

SaneScannerSource::~SaneScannerSource()
{
    // The handle has to go before sane_exit, after which no handle may be used.
    close();
    if (m_initialised && --kullananSayisi() == 0)
        sane_exit();
}

void SaneScannerSource::close()
{
    // Also called with nothing open, by open() and the destructor. Clearing the handle is what
    // makes optionIndex() and acquire() refuse to work afterwards.
    if (m_handle)
        sane_close(handle(m_handle));
    m_handle = nullptr;
    m_device.clear();
}

QStringList SaneScannerSource::devices(QString *error)
{
    QStringList out;
    if (!m_initialised) {
        *error = QStringLiteral("Tarama kitaplığı başlatılamadı.");
        return out;
    }
    const SANE_Device **list = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        *error = durumMetni(status);
        return out;
    }
    // The array ends with a null pointer. It belongs to the library and lasts only until the next
    // search, so the names are copied out.
    for (int i = 0; list && list[i]; ++i)
        out << QString::fromUtf8(list[i]->name);
    return out;
}

bool SaneScannerSource::open(const QString &device, QString *error)
{
    // The old device is closed before the new one is tried, so a failed open leaves none open and
    // openDevice() empty.
    close();
    SANE_Handle h = nullptr;
    const SANE_Status status = sane_open(device.toUtf8().constData(), &h);
    if (status != SANE_STATUS_GOOD) {
        *error = QStringLiteral("Tarayıcı açılamadı: ") + device + QStringLiteral(" (") + durumMetni(status) +
                 QLatin1Char(')');
        return false;
    }
    m_handle = h;
    m_device = device;
    return true;
}

int SaneScannerSource::optionIndex(const QString &name) const
{
    if (!m_handle)
        return -1;
    const QByteArray wanted = name.toUtf8();
    // Option 0 holds the number of options in SANE, so the search starts at 1; a null descriptor
    // marks the end. The index is looked up anew for each call, so nothing goes stale when one
    // setting changes others.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle(m_handle), i);
        if (!d)
            return -1;
        if (d->name && wanted == d->name)
            return i;
    }
}

QList<ScannerOption> SaneScannerSource::options() const
{
    QList<ScannerOption> out;
    for (const char *name : kKullaniciAyarlari) {
        const int index = optionIndex(QString::fromLatin1(name));
        if (index < 0)
            continue;
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle(m_handle), index);
        // Whether an option is active can depend on other settings, such as the source, so the
        // list may differ after a setOption().
        if (!SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap))
            continue;
        ScannerOption o;
        o.name = QString::fromLatin1(name);
        o.title = QString::fromUtf8(d->title ? d->title : name);
        o.unit = birim(d->unit);
        // The size is in bytes and differs by option; at least one word is reserved because the
        // numeric branch below copies a whole word out.
        QByteArray value(qMax<SANE_Int>(d->size, sizeof(SANE_Word)), '\0');
        if (sane_control_option(handle(m_handle), index, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
            SANE_STATUS_GOOD)
            continue;
        if (d->type == SANE_TYPE_STRING) {
            o.value = QString::fromUtf8(value.constData());
            if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
                for (int i = 0; d->constraint.string_list[i]; ++i)
                    o.choices << QString::fromUtf8(d->constraint.string_list[i]);
        } else if (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) {
            // Of an option with several numbers only the first is shown; setOption() later writes
            // the chosen number to all of them.
            SANE_Word w;
            std::memcpy(&w, value.constData(), sizeof w);
            o.value = sayiya(d, w);
            if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
                for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
                    o.values << sayiya(d, d->constraint.word_list[i]);
            } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
                o.minimum = sayiya(d, d->constraint.range->min);
                o.maximum = sayiya(d, d->constraint.range->max);
                o.step = sayiya(d, d->constraint.range->quant);
            } else {
                // A number without a constraint gets the whole int range, so that an editor built
                // from it does not clip the current value. The step stays 0.
                o.minimum = std::numeric_limits<int>::min();
                o.maximum = std::numeric_limits<int>::max();
            }
        } else {
            continue;
        }
        out << o;
    }
    return out;
}

bool SaneScannerSource::setOption(const QString &name, const QVariant &value, QString *error)
{
    // With no device open the index is -1 too, so that case ends in the same error as an unknown
    // setting.
    const int index = optionIndex(name);
    const SANE_Option_Descriptor *d = index < 0 ? nullptr : sane_get_option_descriptor(handle(m_handle), index);
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) {
        *error = QStringLiteral("Tarayıcının bu ayarı yok: ") + name;
        return false;
    }
    QByteArray buffer(qMax<SANE_Int>(d->size, sizeof(SANE_Word)), '\0');
    switch (d->type) {
    case SANE_TYPE_STRING: {
        const QByteArray text = value.toString().toUtf8();
        // One byte is left for the closing zero, which the zero-filled buffer already holds: an
        // option of size 8 takes at most 7 bytes of text, and longer text is cut.
        std::memcpy(buffer.data(), text.constData(), qMin<qsizetype>(text.size(), d->size - 1));
        break;
    }
    case SANE_TYPE_BOOL: {
        const SANE_Bool b = value.toBool() ? SANE_TRUE : SANE_FALSE;
        std::memcpy(buffer.data(), &b, sizeof b);
        break;
    }
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
        // A setting of several numbers takes the value in each.
        const SANE_Word w = sozcuge(d, enYakinDeger(d, value.toDouble()));
        // A size of 12 bytes gets the word at offsets 0, 4 and 8.
        for (qsizetype at = 0; at + qsizetype(sizeof w) <= buffer.size(); at += sizeof w)
            std::memcpy(buffer.data() + at, &w, sizeof w);
        break;
    }
    default:
        *error = QStringLiteral("Bu ayar değer almaz: ") + name;
        return false;
    }
    const SANE_Status status =
        sane_control_option(handle(m_handle), index, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
    if (status != SANE_STATUS_GOOD) {
        *error = name + QStringLiteral(": ") + durumMetni(status);
        return false;
    }
    return true;
}

ScannerSource::Result SaneScannerSource::acquire(QImage *image, const std::function<void(int)> &progress,
                                                 const std::atomic<bool> &cancel, QString *error)
{
    if (!m_handle) {
        *error = QStringLiteral("Tarayıcı açık değil.");
        return Result::Failed;
    }
    const SANE_Status status = sane_start(handle(m_handle));
    // The device itself can report a cancel at the start; that is not a failure, so *error is left
    // alone.
    if (status == SANE_STATUS_CANCELLED)
        return Result::Cancelled;
    if (status != SANE_STATUS_GOOD) {
        *error = durumMetni(status);
        return Result::Failed;
    }
    return cerceveleriOku(handle(m_handle), image, progress, cancel, error);
}
