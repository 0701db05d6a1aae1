/*
 * Translates the editor class names stored in a design into grid editor kinds, and tells which
 * kinds take a display format. Loading and saving a design both depend on these answers.
 */
#include "tool/GridEditorClasses.h"

#include <QHash>

GridEditorKind editorKindOfClass(const QString &className)
{
    // Keys are upper case because the lookup upper-cases the trimmed name; a mixed-case key would
    // never match.
    static const QHash<QString, GridEditorKind> kinds = {
        {kCurrencyEditorClass.toUpper(), GridEditorKind::Currency},
        {kDateEditorClass.toUpper(), GridEditorKind::Date},
        {kLookupComboEditorClass.toUpper(), GridEditorKind::LookupCombo},
        {kCheckBoxEditorClass.toUpper(), GridEditorKind::CheckBox},
        {kTextEditorClass.toUpper(), GridEditorKind::Text},
        {QStringLiteral("TCXMEMOPROPERTIES"), GridEditorKind::Memo},
        {QStringLiteral("TCXCALCEDITPROPERTIES"), GridEditorKind::Number},
        {QStringLiteral("TCXSPINEDITPROPERTIES"), GridEditorKind::Number},
        {QStringLiteral("TCXIMAGECOMBOBOXPROPERTIES"), GridEditorKind::PictureCombo},
    };
    return kinds.value(className.trimmed().toUpper(), GridEditorKind::Text);
}

bool editorHasDisplayFormat(GridEditorKind kind)
{
    return kind == GridEditorKind::Number || kind == GridEditorKind::Currency || kind == GridEditorKind::Date;
}
