#pragma once

#include "engine/DisplayFormat.h"
#include "engine/ReportNode.h"
#include "engine/ReportTypes.h"

#include <QByteArray>
#include <QStringList>

namespace report {

class Band;

// An object on a band (or a query on a data page): its place and size in report units.
// Kinds the engine does not draw (charts, bar codes, rich text, cross tables, OLE objects,
// gradients) are objects of this class and keep what they were read with.
class ReportObject : public ReportNode {
public:
    using ReportNode::ReportNode;

    double left() const { return number(Prop::Left); }
    double top() const { return number(Prop::Top); }
    double width() const { return number(Prop::Width); }
    double height() const { return number(Prop::Height); }
    void setLeft(double v) { setValue(Prop::Left, v); }
    void setTop(double v) { setValue(Prop::Top, v); }
    void setWidth(double v) { setValue(Prop::Width, v); }
    void setHeight(double v) { setValue(Prop::Height, v); }
    void setGeometry(double left, double top, double width, double height);
    bool visible() const { return flag(Prop::Visible); }
    void setVisible(bool v) { setValue(Prop::Visible, v); }
    BandAlign align() const { return BandAlign(integer(Prop::Align)); }
    void setAlign(BandAlign a) { setValue(Prop::Align, int(a)); }

    // Whether the engine draws objects of this kind.
    bool isDrawn() const;
    // The band the object stands on, or null.
    Band *band() const;
};

// The parts of a node's properties that make up a font, a frame or a fill; shared by text
// objects and styles.
FontDef fontOf(const ReportNode &node);
void setFontOf(ReportNode &node, const FontDef &font);
FrameSpec frameOf(const ReportNode &node);
void setFrameOf(ReportNode &node, const FrameSpec &frame);

// Font, fill and frame of the node classes that have all three (text objects and styles).
template <class Base>
class WithLook : public Base {
public:
    using Base::Base;

    FontDef font() const { return fontOf(*this); }
    void setFont(const FontDef &font) { setFontOf(*this, font); }
    QColor fill() const { return this->color(Prop::Fill); }
    void setFill(const QColor &c) { this->setValue(Prop::Fill, c); }
    FrameSpec frame() const { return frameOf(*this); }
    void setFrame(const FrameSpec &frame) { setFrameOf(*this, frame); }
};

// A text object: literal text with [expression] parts, shown in its font, fill and frame.
// The dot-matrix text object is of this class too.
class TextObject : public WithLook<ReportObject> {
public:
    using WithLook::WithLook;

    QString text() const { return string(Prop::Text); }
    void setText(const QString &text) { setValue(Prop::Text, text); }
    // The text's lines (the text holds them joined by CR LF).
    QStringList lines() const;
    void setLines(const QStringList &lines);

    HAlign hAlign() const { return HAlign(integer(Prop::HAlign)); }
    void setHAlign(HAlign a) { setValue(Prop::HAlign, int(a)); }
    VAlign vAlign() const { return VAlign(integer(Prop::VAlign)); }
    void setVAlign(VAlign a) { setValue(Prop::VAlign, int(a)); }
    bool wordWrap() const { return flag(Prop::WordWrap); }
    void setWordWrap(bool on) { setValue(Prop::WordWrap, on); }
    bool autoWidth() const { return flag(Prop::AutoWidth); }
    void setAutoWidth(bool on) { setValue(Prop::AutoWidth, on); }
    StretchMode stretchMode() const { return StretchMode(integer(Prop::StretchMode)); }
    void setStretchMode(StretchMode m) { setValue(Prop::StretchMode, int(m)); }
    bool hideZeros() const { return flag(Prop::HideZeros); }
    void setHideZeros(bool on) { setValue(Prop::HideZeros, on); }
    QString styleName() const { return string(Prop::StyleName); }
    void setStyleName(const QString &name) { setValue(Prop::StyleName, name); }

    DisplayFormat displayFormat() const;
    void setDisplayFormat(const DisplayFormat &format);
    Highlight highlight() const;
    void setHighlight(const Highlight &highlight);
};

// A picture: the bytes of an image file (PNG, JPEG, ...) as it was given.
class PictureObject : public ReportObject {
public:
    using ReportObject::ReportObject;

    QByteArray picture() const { return value(Prop::Picture).toByteArray(); }
    void setPicture(const QByteArray &imageFile) { setValue(Prop::Picture, imageFile); }
    // Takes the file's bytes; false (and the picture unchanged) when it cannot be read or
    // is no image.
    bool loadPicture(const QString &path);
    bool keepAspectRatio() const { return flag(Prop::KeepAspectRatio); }
    void setKeepAspectRatio(bool on) { setValue(Prop::KeepAspectRatio, on); }
    bool center() const { return flag(Prop::Center); }
    void setCenter(bool on) { setValue(Prop::Center, on); }
    bool stretched() const { return flag(Prop::Stretched); }
    void setStretched(bool on) { setValue(Prop::Stretched, on); }
    FrameSpec frame() const { return frameOf(*this); }
    void setFrame(const FrameSpec &frame) { setFrameOf(*this, frame); }
};

// A line from the object's top left: horizontal when its height is 0, vertical when its
// width is 0, otherwise diagonal when asked for.
class LineObject : public ReportObject {
public:
    using ReportObject::ReportObject;

    bool diagonal() const { return flag(Prop::Diagonal); }
    void setDiagonal(bool on) { setValue(Prop::Diagonal, on); }
    double lineWidth() const { return number(Prop::FrameWidth); }
    void setLineWidth(double w) { setValue(Prop::FrameWidth, w); }
    QColor lineColor() const { return color(Prop::FrameColor); }
    void setLineColor(const QColor &c) { setValue(Prop::FrameColor, c); }
};

class ShapeObject : public ReportObject {
public:
    using ReportObject::ReportObject;

    ShapeKind shape() const { return ShapeKind(integer(Prop::ShapeKind)); }
    void setShape(ShapeKind s) { setValue(Prop::ShapeKind, int(s)); }
    QColor fill() const { return color(Prop::Fill); }
    void setFill(const QColor &c) { setValue(Prop::Fill, c); }
    double lineWidth() const { return number(Prop::FrameWidth); }
    void setLineWidth(double w) { setValue(Prop::FrameWidth, w); }
    QColor lineColor() const { return color(Prop::FrameColor); }
    void setLineColor(const QColor &c) { setValue(Prop::FrameColor, c); }
};

// A check box: checked by its expression when it has one, by its own flag otherwise.
class CheckBoxObject : public ReportObject {
public:
    using ReportObject::ReportObject;

    bool checked() const { return flag(Prop::Checked); }
    void setChecked(bool on) { setValue(Prop::Checked, on); }
    QString expression() const { return string(Prop::CheckExpression); }
    void setExpression(const QString &e) { setValue(Prop::CheckExpression, e); }
    CheckStyle checkStyle() const { return CheckStyle(integer(Prop::CheckStyle)); }
    void setCheckStyle(CheckStyle s) { setValue(Prop::CheckStyle, int(s)); }
    QColor checkColor() const { return color(Prop::CheckColor); }
    void setCheckColor(const QColor &c) { setValue(Prop::CheckColor, c); }
    FrameSpec frame() const { return frameOf(*this); }
    void setFrame(const FrameSpec &frame) { setFrameOf(*this, frame); }
};

// A query the design defines (on a data page): its SQL runs on the program's main
// connection; a master link fills its parameters from the master's fields.
class QueryObject : public ReportObject {
public:
    using ReportObject::ReportObject;

    // The name the design's expressions and bands know its rows by.
    QString userName() const { return string(Prop::UserName); }
    void setUserName(const QString &name) { setValue(Prop::UserName, name); }
    QString sql() const { return string(Prop::Sql); }
    void setSql(const QString &sql) { setValue(Prop::Sql, sql); }
    // The user name of the master dataset, and the field pairs ("ID=MASTERID;...").
    QString masterName() const { return string(Prop::Master); }
    void setMasterName(const QString &name) { setValue(Prop::Master, name); }
    QString masterFields() const { return string(Prop::MasterFields); }
    void setMasterFields(const QString &fields) { setValue(Prop::MasterFields, fields); }
    // The fields the design lists for the query, one name a line.
    QStringList fieldNames() const;
    void setFieldNames(const QStringList &names);
};

} // namespace report
