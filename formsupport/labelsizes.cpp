#include "labelsizes.h"

#include <QLabel>

#include <algorithm>

void growLabelsToTheirText(QWidget &form)
{
    const auto labels = form.findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // The size a style sheet's font gives is known once the label is polished.
        label->ensurePolished();
        const int width = label->wordWrap() ? label->width()
                                            : std::max(label->width(), label->sizeHint().width());
        const int height = std::max(label->height(),
            label->wordWrap() ? label->heightForWidth(width) : label->sizeHint().height());
        label->resize(width, height);
    }
}
