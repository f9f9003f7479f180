# Our own window, dialog, control, profile and help services over Qt Widgets.
set(platform_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(mirvane_platform STATIC
  ${platform_dir}/accessible_factory.cpp
  ${platform_dir}/afx_types.cpp
  ${platform_dir}/button.cpp
  ${platform_dir}/caption_text.cpp
  ${platform_dir}/combo_box.cpp
  ${platform_dir}/ctl3d.cpp
  ${platform_dir}/data_exchange.cpp
  ${platform_dir}/dialog.cpp
  ${platform_dir}/dialog_template.cpp
  ${platform_dir}/dialog_units.cpp
  ${platform_dir}/dialog_window.cpp
  ${platform_dir}/edit.cpp
  ${platform_dir}/frame_window.cpp
  ${platform_dir}/frame_wnd.cpp
  ${platform_dir}/list_box.cpp
  ${platform_dir}/menu.cpp
  ${platform_dir}/message_box.cpp
  ${platform_dir}/platform_internal.cpp
  ${platform_dir}/request_channel.cpp
  ${platform_dir}/resource_lookup.cpp
  ${platform_dir}/selection_hider.cpp
  ${platform_dir}/static_text.cpp
  ${platform_dir}/system_metrics.cpp
  ${platform_dir}/tab_stop_delegate.cpp
  ${platform_dir}/typing_limit.cpp
  ${platform_dir}/user_dirs.cpp
  ${platform_dir}/win_app.cpp
  ${platform_dir}/window_class.cpp
  ${platform_dir}/wnd.cpp
)
find_package(Fontconfig REQUIRED)
target_link_libraries(mirvane_platform PUBLIC Qt6::Widgets mirvane_profile PRIVATE Fontconfig::Fontconfig)

# The help document goes beside the programs, where the help command looks first.
if(EXISTS ${PROJECT_SOURCE_DIR}/docs)
  add_custom_target(mirvane_help_copy ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/help
    COMMENT "Copying the help document")
endif()
