#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// A section header: captions over columns, the right border of every section but the last
// can be dragged. The last section always reads as the rest of the width.
class THeader : public QWidget {
    Q_OBJECT
public:
    explicit THeader(QWidget* parent = nullptr);

    void ClearSections();
    void AddSection(const std::string& caption, int width);
    int SectionCount() const { return static_cast<int>(m_sections.size()); }
    const std::string& SectionCaption(int index) const;
    // A new caption over a section; its width stays.
    void SetSectionCaption(int index, const std::string& caption);
    // Stored width, except the last section: the client width minus all the others.
    int SectionWidth(int index) const;
    void SetSectionWidth(int index, int width);
    // Left edge of a section: the stored widths of the sections before it.
    int SectionLeft(int index) const;

    // The drag of a section's border ended: (section, final width).
    std::function<void(int, int)> OnSized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Section {
        std::string Caption;
        int Width;
    };
    int BorderAt(int x) const;

    std::vector<Section> m_sections;
    int m_dragSection = -1;
    int m_dragOffset = 0;
};
