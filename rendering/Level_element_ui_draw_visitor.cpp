/*
 * Draws the textured control panel in front of elements whose properties the player may edit.
 * panel_transform places the panel from the shared element_panel numbers, so it matches where the
 * handles and the painted scales lie. draw_panel builds the element's frame the same way the
 * element draw visitor does and then applies the panel transform on top.
 */
#include "rendering/Level_element_ui_draw_visitor.h"

#include "gl/GL_utilities.h"
#include "rendering/Data_files.h"
#include "rendering/Element_panel_geometry.h"
#include "simulation/Brownian_box.h"
#include "simulation/Charged_barrier.h"
#include "simulation/Tractor_barrier.h"

#include <Eigen/Geometry>

#include <GL/gl.h>

Eigen::Matrix4f Level_element_ui_draw_visitor::panel_transform(float extent_y)
{
    using namespace element_panel;
    Eigen::Affine3f transform = Eigen::Affine3f::Identity();
    // Half the y extent plus 0.01 puts the panel just in front of the near (-y) face without lying
    // on it, centred centre_z below the element.
    transform.translate(Eigen::Vector3f(0.f, -extent_y / 2.f - 0.01f, centre_z));
    transform.scale(Eigen::Vector3f(half_width, 1.f, half_height));
    // Eigen composes these from the right, so a quad point is turned first, mapping (x, y, 0) to
    // (x, 0, y), then scaled, then moved. Corner (1, 1) ends at (8.24, -extent_y / 2 - 0.01, -5 +
    // 3.47).
    transform.rotate(Eigen::AngleAxisf(float(EIGEN_PI) / 2.f, Eigen::Vector3f::UnitX()));
    return transform.matrix();
}

void Level_element_ui_draw_visitor::init(QGLContext const* /*context*/, QSize const& /*size*/)
{
    initialize_gl_functions(_gl);
    _brownian_panel_texture.reset(load_data_texture(_gl, "textures/brownian_panel.png", true));
    _tractor_panel_texture.reset(load_data_texture(_gl, "textures/tractor_panel.png", true));
    _charged_barrier_panel_texture.reset(load_data_texture(_gl, "textures/panel_charged_barrier.png", true));
}

void Level_element_ui_draw_visitor::visit(Brownian_box& element)
{
    draw_panel(element, element.get_extent().y(), _brownian_panel_texture.get());
}

void Level_element_ui_draw_visitor::visit(Charged_barrier& element)
{
    draw_panel(element, element.get_extent().y(), _charged_barrier_panel_texture.get());
}

void Level_element_ui_draw_visitor::visit(Tractor_barrier& element)
{
    draw_panel(element, element.get_extent().y(), _tractor_panel_texture.get());
}

void Level_element_ui_draw_visitor::draw_panel(Level_element const& element, float extent_y, GLuint texture)
{
    // Elements without the Property bit get no panel.
    if (!(element.get_user_editable() & Level_element::Property)) return;
    Eigen::Vector3f const& position = element.get_position();
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(position.x(), position.y(), position.z());
    glMultMatrixf(element.get_transform().data());
    // The panel transform goes after the element's transform, so the panel moves and turns with
    // the element.
    glMultMatrixf(panel_transform(extent_y).data());
    glBindTexture(GL_TEXTURE_2D, texture);
    // White keeps the texture's own colours under the default modulate mode.
    glColor4f(1.f, 1.f, 1.f, 1.f);
    draw_fullscreen_quad();
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
}
