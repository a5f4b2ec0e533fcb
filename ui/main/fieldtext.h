#pragma once

// The text of a text box or drop-down, in the codec's UTF-8.

#include <string>

class QWidget;

std::string FieldText(const QWidget* field);
// Writing a different text runs the field's check, exactly as typing it would.
void SetFieldText(QWidget* field, const std::string& text);
