#pragma once

// The setter pattern of the painted widgets: store a changed value, repaint, announce it.
// Returns false (and does nothing) when the value is already the stored one.
template<typename Widget, typename T, typename Argument>
bool updateProperty(Widget *widget, T &member, const T &value, void (Widget::*changed)(Argument))
{
    if (member == value)
        return false;
    member = value;
    widget->update();
    Q_EMIT(widget->*changed)(member);
    return true;
}
