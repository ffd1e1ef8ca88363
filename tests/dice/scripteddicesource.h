#pragma once

#include "dice/dicerandomsource.h"

#include <initializer_list>
#include <stdexcept>
#include <vector>

// Dice that fall as the test says: faces 1 to 6, the first die of each roll first.
class ScriptedDiceSource : public DiceRandomSource
{
public:
    ScriptedDiceSource(std::initializer_list<int> faces)
        : m_faces(faces)
    {
    }

    int nextValue() override
    {
        if (m_next >= m_faces.size()) {
            throw std::logic_error("the scripted dice have run out");
        }
        return m_faces[m_next++] - 1;
    }

    bool allRolled() const { return m_next == m_faces.size(); }

private:
    std::vector<int> m_faces;
    std::size_t m_next = 0;
};
