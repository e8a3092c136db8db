# mf_app_ui: the root scene, the scene base, tips and the shared UI helpers,
# on the engine; and the client executable.
add_library(mf_app_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ClientFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommonBasisScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommonUiManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicVolume.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TipsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowTitle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TipQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TipsNews.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WarRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp)
target_include_directories(mf_app_ui PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
# The recorder names its JSON file by the replay library's rule.
target_link_libraries(mf_app_ui PUBLIC mf_engine mf_app_core mf_data mf_net mf_account mf_war_session mf_replay)

add_executable(marchfold
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenTable.cpp)
target_link_libraries(marchfold PRIVATE mf_app_ui)
target_compile_definitions(marchfold PRIVATE MARCHFOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
