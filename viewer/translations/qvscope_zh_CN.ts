<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>qvscope::GeneratorPanel</name>
    <message>
        <location filename="../app/generator_panel.cpp" line="45"/>
        <source>Output on</source>
        <translation>输出打开</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="46"/>
        <source>Wave</source>
        <translation>波形</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="47"/>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="48"/>
        <source>Amplitude</source>
        <translation>幅度</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="49"/>
        <source>Offset</source>
        <translation>偏置</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="50"/>
        <source>Duty</source>
        <translation>占空比</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="54"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="55"/>
        <source>Load arbitrary CSV...</source>
        <translation>载入任意波形 CSV...</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="56"/>
        <source>Read back</source>
        <translation>回读</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="85"/>
        <source>Instrument: %1, %2, %3 Vpp, offset %4 mV, output %5</source>
        <translation>仪器：%1，%2，%3 Vpp，偏置 %4 mV，输出%5</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="90"/>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="90"/>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="96"/>
        <source>Arbitrary wave</source>
        <translation>任意波形</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="96"/>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV 文件 (*.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="100"/>
        <source>Cannot read %1</source>
        <translation>无法读取 %1</translation>
    </message>
</context>
<context>
    <name>qvscope::InstrumentPicker</name>
    <message>
        <location filename="../app/instrument_picker.cpp" line="33"/>
        <location filename="../app/instrument_picker.cpp" line="87"/>
        <source>Open instrument</source>
        <translation>打开仪器</translation>
    </message>
    <message>
        <location filename="../app/instrument_picker.cpp" line="35"/>
        <source>Instruments on USB:</source>
        <translation>USB 上的仪器：</translation>
    </message>
    <message>
        <location filename="../app/instrument_picker.cpp" line="38"/>
        <source>Search again</source>
        <translation>重新搜索</translation>
    </message>
    <message>
        <location filename="../app/instrument_picker.cpp" line="41"/>
        <source>Or over TCP (HOST:PORT):</source>
        <translation>或通过 TCP（主机:端口）：</translation>
    </message>
    <message>
        <location filename="../app/instrument_picker.cpp" line="66"/>
        <source>Slot %1: %2, serial %3, ARM %4, FPGA %5</source>
        <translation>槽 %1：%2，序列号 %3，ARM %4，FPGA %5</translation>
    </message>
    <message>
        <location filename="../app/instrument_picker.cpp" line="74"/>
        <source>Slot %1: %2</source>
        <translation>槽 %1：%2</translation>
    </message>
    <message>
        <location filename="../app/instrument_picker.cpp" line="78"/>
        <source>No instrument found on USB</source>
        <translation>USB 上未找到仪器</translation>
    </message>
</context>
<context>
    <name>qvscope::MainWindow</name>
    <message>
        <location filename="../app/main_window.cpp" line="64"/>
        <location filename="../app/main_window.cpp" line="314"/>
        <source>No instrument</source>
        <translation>无仪器</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="142"/>
        <source>Scope</source>
        <translation>示波器</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="143"/>
        <source>Processing</source>
        <translation>处理</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="144"/>
        <source>Measurements</source>
        <translation>测量</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="145"/>
        <source>Multimeter</source>
        <translation>万用表</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="146"/>
        <source>Generator</source>
        <translation>信号发生器</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="157"/>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="158"/>
        <source>&amp;Open instrument...</source>
        <translation>打开仪器(&amp;O)...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="160"/>
        <source>Save frame as &amp;CSV...</source>
        <translation>将帧保存为 &amp;CSV...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="161"/>
        <source>Save frame as &amp;NPY...</source>
        <translation>将帧保存为 &amp;NPY...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="162"/>
        <source>Save screen as &amp;PNG...</source>
        <translation>将屏幕保存为 &amp;PNG...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="164"/>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="166"/>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="169"/>
        <source>System language</source>
        <translation>系统语言</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="181"/>
        <source>The language changes when qvscope starts again.</source>
        <translation>语言将在 qvscope 下次启动时更改。</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="234"/>
        <source>Connecting to %1...</source>
        <translation>正在连接 %1...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="295"/>
        <source>%1/div   %2Sa/s   %3 fps</source>
        <translation>%1/格   %2Sa/s   %3 帧/秒</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="304"/>
        <source>Connected: %1</source>
        <translation>已连接：%1</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="306"/>
        <source>Disconnected: %1 (%2), trying again</source>
        <translation>已断开：%1（%2），正在重试</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="329"/>
        <location filename="../app/main_window.cpp" line="336"/>
        <source>Save frame</source>
        <translation>保存帧</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="330"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="330"/>
        <source>NumPy files (*.npy)</source>
        <translation>NumPy 文件 (*.npy)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="334"/>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="341"/>
        <location filename="../app/main_window.cpp" line="343"/>
        <source>Save screen</source>
        <translation>保存屏幕</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="341"/>
        <source>PNG images (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="343"/>
        <source>Cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
</context>
<context>
    <name>qvscope::MeasurementPanel</name>
    <message>
        <location filename="../app/measurement_panel.cpp" line="31"/>
        <source>Cursors</source>
        <translation>光标</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="34"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="35"/>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="74"/>
        <source>t1 %1   t2 %2</source>
        <translation>t1 %1   t2 %2</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="75"/>
        <source>Δt %1   1/Δt %2</source>
        <translation>Δt %1   1/Δt %2</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="78"/>
        <source>CH%1 v1 %2   v2 %3</source>
        <translation>CH%1 v1 %2   v2 %3</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="79"/>
        <source>ΔV %1</source>
        <translation>ΔV %1</translation>
    </message>
</context>
<context>
    <name>qvscope::MultimeterPanel</name>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="24"/>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="50"/>
        <source>OL</source>
        <translation>OL</translation>
    </message>
</context>
<context>
    <name>qvscope::ProcessingControls</name>
    <message>
        <location filename="../app/processing_controls.cpp" line="19"/>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="23"/>
        <source>Step</source>
        <translation>阶梯</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="24"/>
        <source>Linear</source>
        <translation>线性</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="25"/>
        <source>sin(x)/x</source>
        <translation>sin(x)/x</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="26"/>
        <source>Software trigger</source>
        <translation>软件触发</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="29"/>
        <location filename="../app/processing_controls.cpp" line="36"/>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="39"/>
        <source>Interpolation</source>
        <translation>插值</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="41"/>
        <source>Math</source>
        <translation>运算</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="42"/>
        <source>FFT</source>
        <translation>FFT</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="45"/>
        <source>Pass/fail mask</source>
        <translation>通过/失败模板</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="51"/>
        <location filename="../app/processing_controls.cpp" line="56"/>
        <source> div</source>
        <translation> 格</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="58"/>
        <source>Take reference</source>
        <translation>取参考波形</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="59"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="62"/>
        <location filename="../app/processing_controls.cpp" line="79"/>
        <source>No mask</source>
        <translation>无模板</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="63"/>
        <source>Time tolerance</source>
        <translation>时间容差</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="64"/>
        <source>Voltage tolerance</source>
        <translation>电压容差</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="102"/>
        <source>Passed %1, failed %2</source>
        <translation>通过 %1，失败 %2</translation>
    </message>
</context>
<context>
    <name>qvscope::ScopeControls</name>
    <message>
        <location filename="../app/scope_controls.cpp" line="53"/>
        <source>Channel %1</source>
        <translation>通道 %1</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="57"/>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="62"/>
        <source>AC</source>
        <translation>交流</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="62"/>
        <source>DC</source>
        <translation>直流</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="62"/>
        <source>GND</source>
        <translation>接地</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="64"/>
        <source>Bandwidth limit</source>
        <translation>带宽限制</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="70"/>
        <source>Volts/div</source>
        <translation>伏/格</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="71"/>
        <source>Coupling</source>
        <translation>耦合</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="72"/>
        <source>Probe</source>
        <translation>探头</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="74"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="89"/>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="99"/>
        <source>Time/div</source>
        <translation>时间/格</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="100"/>
        <source>Trigger position</source>
        <translation>触发位置</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="109"/>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="112"/>
        <source>Rising</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="112"/>
        <source>Falling</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="113"/>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="113"/>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="118"/>
        <source>Source</source>
        <translation>信源</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="119"/>
        <source>Slope</source>
        <translation>斜率</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="120"/>
        <source>Level</source>
        <translation>电平</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="121"/>
        <source>Sweep</source>
        <translation>扫描</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="133"/>
        <source>Acquisition</source>
        <translation>采集</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="136"/>
        <location filename="../app/scope_controls.cpp" line="175"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="138"/>
        <source>Single</source>
        <translation>单次</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="139"/>
        <source>Autoset</source>
        <translation>自动设置</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="145"/>
        <source>Roll</source>
        <translation>滚动</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="146"/>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="175"/>
        <source>Run</source>
        <translation>运行</translation>
    </message>
</context>
</TS>
