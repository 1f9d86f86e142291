<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>qvscope::ClientTexts</name>
    <message>
        <location filename="../app/client_texts.cpp" line="25"/>
        <location filename="../app/client_texts.cpp" line="65"/>
        <location filename="../app/client_texts.cpp" line="91"/>
        <source>frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="26"/>
        <source>amplitude</source>
        <translation>幅度</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="27"/>
        <source>offset</source>
        <translation>偏置</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="28"/>
        <source>duty</source>
        <translation>占空比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="29"/>
        <source>trigger level</source>
        <translation>触发电平</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="30"/>
        <source>value</source>
        <translation>数值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="38"/>
        <source>%1 .. %2</source>
        <translation>%1 .. %2</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="43"/>
        <source>%1: the port must be a number from 1 to 65535.</source>
        <translation>%1：端口必须是 1 到 65535 之间的数字。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="45"/>
        <source>%1: cannot find the IPv4 address of &apos;%2&apos; (%3).</source>
        <translation>%1：找不到“%2”的 IPv4 地址（%3）。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="47"/>
        <source>&apos;%1&apos; is not HOST:PORT, e.g. 192.168.1.20:5025.</source>
        <translation>“%1”不是 主机:端口 的形式，例如 192.168.1.20:5025。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="53"/>
        <source>Waveform line %1: &apos;%2&apos; is not a number.</source>
        <translation>波形第 %1 行：“%2”不是数字。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="54"/>
        <source>Waveform line %1: %2 is outside -1..1.</source>
        <translation>波形第 %1 行：%2 超出 -1..1。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="55"/>
        <source>Waveform line %1: more than %2 values.</source>
        <translation>波形第 %1 行：多于 %2 个数值。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="56"/>
        <source>A waveform needs at least 2 values, found %1.</source>
        <translation>波形至少需要 2 个数值，只找到 %1 个。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="64"/>
        <source>peak to peak</source>
        <translation>峰峰值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="66"/>
        <source>maximum</source>
        <translation>最大值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="67"/>
        <source>minimum</source>
        <translation>最小值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="68"/>
        <source>period</source>
        <translation>周期</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="69"/>
        <source>rise time</source>
        <translation>上升时间</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="70"/>
        <source>fall time</source>
        <translation>下降时间</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="71"/>
        <source>positive duty</source>
        <translation>正占空比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="72"/>
        <source>negative duty</source>
        <translation>负占空比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="73"/>
        <source>middle</source>
        <translation>中间值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="74"/>
        <source>rms</source>
        <translation>有效值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="75"/>
        <source>valley peak ratio</source>
        <translation>谷峰比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="76"/>
        <source>standard deviation</source>
        <translation>标准差</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="83"/>
        <source>DC voltage</source>
        <translation>直流电压</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="84"/>
        <source>AC voltage</source>
        <translation>交流电压</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="85"/>
        <source>DC current</source>
        <translation>直流电流</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="86"/>
        <source>AC current</source>
        <translation>交流电流</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="87"/>
        <source>resistance</source>
        <translation>电阻</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="88"/>
        <source>capacitance</source>
        <translation>电容</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="89"/>
        <source>diode</source>
        <translation>二极管</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="90"/>
        <source>continuity</source>
        <translation>通断</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="92"/>
        <source>duty cycle</source>
        <translation>占空比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="93"/>
        <source>temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="94"/>
        <source>function %1</source>
        <translation>功能 %1</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="100"/>
        <source>sine</source>
        <translation>正弦波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="101"/>
        <source>square</source>
        <translation>方波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="102"/>
        <source>ramp</source>
        <translation>锯齿波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="103"/>
        <source>trapezoid</source>
        <translation>梯形波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="104"/>
        <source>arbitrary</source>
        <translation>任意波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="105"/>
        <source>type %1</source>
        <translation>类型 %1</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="113"/>
        <source>There is no slot %1: slots are 0 to %2.</source>
        <translation>没有槽位 %1：槽位为 0 到 %2。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="115"/>
        <source>Both channels are off.</source>
        <translation>两个通道都已关闭。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="117"/>
        <source>&apos;%1&apos; is not a number.</source>
        <translation>“%1”不是数字。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="122"/>
        <source>The trigger level %1 is off the screen of CH%2 (%3).</source>
        <translation>触发电平 %1 超出 CH%2 的屏幕范围（%3）。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="125"/>
        <source>A duty applies to the square and ramp waves, not to %1.</source>
        <translation>占空比只适用于方波和锯齿波，不适用于%1。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="128"/>
        <source>The %1 %2 is outside %3.</source>
        <translation>%1 %2 超出 %3。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="136"/>
        <source>The instrument on %1 did not keep %2 = %3 (it answered %4).</source>
        <translation>%1 上的仪器没有保持 %2 = %3（它回答 %4）。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="141"/>
        <source>%1 failed on %2: %3.</source>
        <translation>%1 在 %2 上失败：%3。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="142"/>
        <source>%1 failed on %2.</source>
        <translation>%1 在 %2 上失败。</translation>
    </message>
</context>
<context>
    <name>qvscope::GeneratorPanel</name>
    <message>
        <location filename="../app/generator_panel.cpp" line="47"/>
        <source>Output on</source>
        <translation>输出打开</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="48"/>
        <source>Wave</source>
        <translation>波形</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="49"/>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="50"/>
        <source>Amplitude</source>
        <translation>幅度</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="51"/>
        <source>Offset</source>
        <translation>偏置</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="52"/>
        <source>Duty</source>
        <translation>占空比</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="56"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="57"/>
        <source>Load arbitrary CSV...</source>
        <translation>载入任意波形 CSV...</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="58"/>
        <source>Read back</source>
        <translation>回读</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="87"/>
        <source>Instrument: %1, %2, %3 Vpp, offset %4 mV%5, output %6</source>
        <translation>仪器：%1，%2，%3 Vpp，偏置 %4 mV%5，输出%6</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="93"/>
        <source>, duty %1 %</source>
        <translation>，占空比 %1 %</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="92"/>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="92"/>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="114"/>
        <source>Arbitrary wave</source>
        <translation>任意波形</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="114"/>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV 文件 (*.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="118"/>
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
        <location filename="../app/main_window.cpp" line="66"/>
        <location filename="../app/main_window.cpp" line="317"/>
        <source>No instrument</source>
        <translation>无仪器</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="144"/>
        <source>Scope</source>
        <translation>示波器</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="145"/>
        <source>Processing</source>
        <translation>处理</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="146"/>
        <source>Measurements</source>
        <translation>测量</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="147"/>
        <source>Multimeter</source>
        <translation>万用表</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="148"/>
        <source>Generator</source>
        <translation>信号发生器</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="156"/>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="157"/>
        <source>&amp;Open instrument...</source>
        <translation>打开仪器(&amp;O)...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="159"/>
        <source>Save frame as &amp;CSV...</source>
        <translation>将帧保存为 &amp;CSV...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="160"/>
        <source>Save frame as &amp;NPY...</source>
        <translation>将帧保存为 &amp;NPY...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="161"/>
        <source>Save screen as &amp;PNG...</source>
        <translation>将屏幕保存为 &amp;PNG...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="163"/>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="165"/>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="145"/>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="148"/>
        <source>&amp;Restore default layout</source>
        <translation>恢复默认布局(&amp;R)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="168"/>
        <source>System language</source>
        <translation>系统语言</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="180"/>
        <source>The language changes when qvscope starts again.</source>
        <translation>语言将在 qvscope 下次启动时更改。</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="235"/>
        <source>Connecting to %1...</source>
        <translation>正在连接 %1...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="298"/>
        <source>%1/div   %2Sa/s   %3 fps</source>
        <translation>%1/格   %2Sa/s   %3 帧/秒</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="307"/>
        <source>Connected: %1</source>
        <translation>已连接：%1</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="309"/>
        <source>Disconnected: %1 (%2), trying again</source>
        <translation>已断开：%1（%2），正在重试</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="332"/>
        <location filename="../app/main_window.cpp" line="339"/>
        <source>Save frame</source>
        <translation>保存帧</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="333"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="333"/>
        <source>NumPy files (*.npy)</source>
        <translation>NumPy 文件 (*.npy)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="337"/>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="344"/>
        <location filename="../app/main_window.cpp" line="346"/>
        <source>Save screen</source>
        <translation>保存屏幕</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="344"/>
        <source>PNG images (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="346"/>
        <source>Cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
</context>
<context>
    <name>qvscope::MeasurementPanel</name>
    <message>
        <location filename="../app/measurement_panel.cpp" line="34"/>
        <source>Cursors</source>
        <translation>光标</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="37"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="38"/>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="77"/>
        <source>t1 %1   t2 %2</source>
        <translation>t1 %1   t2 %2</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="78"/>
        <source>Δt %1   1/Δt %2</source>
        <translation>Δt %1   1/Δt %2</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="81"/>
        <source>CH%1 v1 %2   v2 %3</source>
        <translation>CH%1 v1 %2   v2 %3</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="82"/>
        <source>ΔV %1</source>
        <translation>ΔV %1</translation>
    </message>
</context>
<context>
    <name>qvscope::MultimeterPanel</name>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="20"/>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="46"/>
        <source>OL</source>
        <translation>OL</translation>
    </message>
</context>
<context>
    <name>qvscope::ProcessingControls</name>
    <message>
        <location filename="../app/processing_controls.cpp" line="21"/>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="25"/>
        <source>Step</source>
        <translation>阶梯</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="26"/>
        <source>Linear</source>
        <translation>线性</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="27"/>
        <source>sin(x)/x</source>
        <translation>sin(x)/x</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="28"/>
        <source>Software trigger</source>
        <translation>软件触发</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="31"/>
        <location filename="../app/processing_controls.cpp" line="38"/>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="41"/>
        <source>Interpolation</source>
        <translation>插值</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="43"/>
        <source>Math</source>
        <translation>运算</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="44"/>
        <source>FFT</source>
        <translation>FFT</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="47"/>
        <source>Pass/fail mask</source>
        <translation>通过/失败模板</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="53"/>
        <location filename="../app/processing_controls.cpp" line="58"/>
        <source> div</source>
        <translation> 格</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="60"/>
        <source>Take reference</source>
        <translation>取参考波形</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="61"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="64"/>
        <location filename="../app/processing_controls.cpp" line="81"/>
        <source>No mask</source>
        <translation>无模板</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="65"/>
        <source>Time tolerance</source>
        <translation>时间容差</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="66"/>
        <source>Voltage tolerance</source>
        <translation>电压容差</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="104"/>
        <source>Passed %1, failed %2</source>
        <translation>通过 %1，失败 %2</translation>
    </message>
</context>
<context>
    <name>qvscope::ScopeControls</name>
    <message>
        <location filename="../app/scope_controls.cpp" line="43"/>
        <location filename="../app/scope_controls.cpp" line="44"/>
        <source>Channel %1</source>
        <translation>通道 %1</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="32"/>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="38"/>
        <source>AC</source>
        <translation>交流</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="39"/>
        <source>DC</source>
        <translation>直流</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="40"/>
        <source>GND</source>
        <translation>接地</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="46"/>
        <source>Bandwidth limit</source>
        <translation>带宽限制</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="34"/>
        <source>Volts/div</source>
        <translation>伏/格</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="37"/>
        <source>Coupling</source>
        <translation>耦合</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="42"/>
        <source>Probe</source>
        <translation>探头</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="48"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="45"/>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="50"/>
        <source>Time/div</source>
        <translation>时间/格</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="54"/>
        <source>Trigger position</source>
        <translation>触发位置</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="46"/>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="60"/>
        <source>Rising</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="61"/>
        <source>Falling</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="67"/>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="68"/>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="56"/>
        <source>Source</source>
        <translation>信源</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="58"/>
        <source>Slope</source>
        <translation>斜率</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="64"/>
        <source>Level</source>
        <translation>电平</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="66"/>
        <source>Sweep</source>
        <translation>扫描</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="47"/>
        <source>Acquisition</source>
        <translation>采集</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="102"/>
        <location filename="../app/scope_controls.cpp" line="138"/>
        <location filename="../core/scope_setting_table.cpp" line="70"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="115"/>
        <source>Single</source>
        <translation>单次</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="116"/>
        <source>Autoset</source>
        <translation>自动设置</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="73"/>
        <source>Roll</source>
        <translation>滚动</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="72"/>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="138"/>
        <source>Run</source>
        <translation>运行</translation>
    </message>
</context>
</TS>
