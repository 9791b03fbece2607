#include "work/work_board.hpp"

#include "app/main_scene/panel_template.hpp"

namespace Lumaville {

void WorkBoard::RegisterTemplate() { RegisterClosablePanelTemplate<WorkBoard>(Node::WorkBoard); }

}  // namespace Lumaville
