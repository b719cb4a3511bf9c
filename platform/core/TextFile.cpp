/*
 * Implements the text-file helpers. Reading runs through ReadWholeFile and DecodeText, which
 * decodes the bytes and then re-encodes them to check the round trip. Writing runs through
 * EncodeText and ReplaceFile. The encoding is chosen from a byte-order mark that decoding strips
 * and encoding writes back, so a file read and written back unchanged keeps its exact bytes
 * whenever lossless is true. System failures become FileOpenError or FileCreateError, each
 * carrying the path and the reason from SystemErrorText.
 */
#include "platform/core/TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/core/SystemError.h"

namespace platform {

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";
const char kUtf16LeBom[] = "\xFF\xFE";
const char kUtf16BeBom[] = "\xFE\xFF";

// The caller has already taken the file's byte-order mark off; a U+FEFF that follows it is
// text and must stay (a decoder drops an initial one unless told otherwise).
QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

}  // namespace

FileOpenError::FileOpenError(const QString& path, const QString& reason)
    : Exception(QStringLiteral("Не удалось открыть файл \"%1\". %2").arg(path, reason)),
      reason_(reason) {}

FileCreateError::FileCreateError(const QString& path, const QString& reason)
    : Exception(QStringLiteral("Не удалось записать файл \"%1\". %2").arg(path, reason)),
      reason_(reason) {}

namespace {

DecodedText DecodeWithoutCheck(const QByteArray& bytes) {
    const QByteArrayView view(bytes);
    if (view.startsWith(QByteArrayView(kUtf8Bom, 3)))
        return {Decode(QStringConverter::Utf8, view.sliced(3)), TextEncoding::Utf8};
    if (view.startsWith(QByteArrayView(kUtf16LeBom, 2)))
        return {Decode(QStringConverter::Utf16LE, view.sliced(2)), TextEncoding::Utf16LE};
    if (view.startsWith(QByteArrayView(kUtf16BeBom, 2)))
        return {Decode(QStringConverter::Utf16BE, view.sliced(2)), TextEncoding::Utf16BE};
    // With no mark, the bytes are decoded as UTF-8 and labelled Ansi, which EncodeText writes back
    // without a mark. An empty array lands here and gives empty text that is lossless.
    return {Decode(QStringConverter::Utf8, view), TextEncoding::Ansi};
}

}  // namespace

DecodedText DecodeText(const QByteArray& bytes) {
    DecodedText decoded = DecodeWithoutCheck(bytes);
    // The round trip is the whole check. For example, a lone 0xFF byte in a markless file decodes
    // to U+FFFD, which encodes as three bytes, so the arrays differ and lossless is false.
    decoded.lossless = EncodeText(decoded.text, decoded.encoding) == bytes;
    return decoded;
}

QByteArray EncodeText(QStringView text, TextEncoding encoding) {
    QByteArray out;
    QStringConverter::Encoding target = QStringConverter::Utf8;
    switch (encoding) {
        case TextEncoding::Ansi:
            break;
        case TextEncoding::Utf8:
            out.append(kUtf8Bom, 3);
            break;
        case TextEncoding::Utf16LE:
            out.append(kUtf16LeBom, 2);
            target = QStringConverter::Utf16LE;
            break;
        case TextEncoding::Utf16BE:
            out.append(kUtf16BeBom, 2);
            target = QStringConverter::Utf16BE;
            break;
    }
    QStringEncoder encoder(target, QStringConverter::Flag::Stateless);
    out.append(encoder.encode(text));
    return out;
}

QStringList SplitLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start).toString();
        // A CR directly followed by LF is one break, so "a\r\nb" gives {a, b}; blank lines
        // elsewhere stay, so "a\n\nb" gives {a, "", b}.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Only text after the last break is added here; a trailing break leaves start equal to n and
    // adds nothing.
    if (start < n) lines << text.mid(start).toString();
    return lines;
}

QString NormalizeLineBreaks(QStringView text, QStringView lineBreak) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            // CR LF is taken as one break, so "a\r\n\rb" with "\n" gives "a\n\nb": one break for
            // the pair, then one for the lone CR.
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
            out += lineBreak;
        } else if (c == u'\n') {
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

DecodedText ReadTextFile(const QString& path, FileBytes* raw) {
    FileBytes read = ReadWholeFile(path);
    if (!read.ok) throw FileOpenError(path, SystemErrorText(read.error));
    DecodedText decoded = DecodeText(read.bytes);
    // The bytes are moved out only after decoding has read them. On a failed read the throw comes
    // first, so raw is left untouched.
    if (raw) *raw = std::move(read);
    return decoded;
}

bool ReplaceFileAtomically(const QString& path, const QByteArray& bytes, QString* reason) {
    const WriteResult r = ReplaceFile(path, bytes);
    // reason is written only on failure and only when non-null, so a caller's earlier value
    // survives a success.
    if (!r.ok && reason) *reason = SystemErrorText(r.error);
    return r.ok;
}

void WriteTextFile(const QString& path, QStringView text, TextEncoding encoding) {
    QString reason;
    if (!ReplaceFileAtomically(path, EncodeText(text, encoding), &reason))
        throw FileCreateError(path, reason);
}

}  // namespace platform
