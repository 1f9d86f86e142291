<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FftView</name>
    <message>
        <location filename="../app/fft_view.cpp" line="260"/>
        <source>Avg %1/%2</source>
        <translation>平均 %1/%2</translation>
    </message>
</context>
<context>
    <name>qvscope::ChipChoiceButton</name>
    <message>
        <location filename="../app/chip_choice_button.cpp" line="19"/>
        <source>Math</source>
        <translation>运算</translation>
    </message>
    <message>
        <location filename="../app/chip_choice_button.cpp" line="27"/>
        <source>Show under the screen</source>
        <translation>显示在屏幕下方</translation>
    </message>
    <message>
        <location filename="../app/chip_choice_button.cpp" line="28"/>
        <source>The measurements shown as chips under the screen, with their statistics</source>
        <translation>以卡片形式显示在屏幕下方的测量及其统计</translation>
    </message>
</context>
<context>
    <name>qvscope::ClientTexts</name>
    <message>
        <location filename="../app/client_texts.cpp" line="39"/>
        <location filename="../app/client_texts.cpp" line="79"/>
        <location filename="../app/client_texts.cpp" line="105"/>
        <source>frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="40"/>
        <source>amplitude</source>
        <translation>幅度</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="41"/>
        <source>offset</source>
        <translation>偏置</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="42"/>
        <source>duty</source>
        <translation>占空比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="43"/>
        <source>trigger level</source>
        <translation>触发电平</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="44"/>
        <source>value</source>
        <translation>数值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="52"/>
        <source>%1 .. %2</source>
        <translation>%1 .. %2</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="57"/>
        <source>%1: the port must be a number from 1 to 65535.</source>
        <translation>%1：端口必须是 1 到 65535 之间的数字。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="59"/>
        <source>%1: cannot find the IPv4 address of &apos;%2&apos; (%3).</source>
        <translation>%1：找不到“%2”的 IPv4 地址（%3）。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="61"/>
        <source>&apos;%1&apos; is not HOST:PORT, e.g. 192.168.1.20:5025.</source>
        <translation>“%1”不是 主机:端口 的形式，例如 192.168.1.20:5025。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="67"/>
        <source>Waveform line %1: &apos;%2&apos; is not a number.</source>
        <translation>波形第 %1 行：“%2”不是数字。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="68"/>
        <source>Waveform line %1: %2 is outside -1..1.</source>
        <translation>波形第 %1 行：%2 超出 -1..1。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="69"/>
        <source>Waveform line %1: more than %2 values.</source>
        <translation>波形第 %1 行：多于 %2 个数值。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="70"/>
        <source>A waveform needs at least 2 values, found %1.</source>
        <translation>波形至少需要 2 个数值，只找到 %1 个。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="78"/>
        <source>peak to peak</source>
        <translation>峰峰值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="80"/>
        <source>maximum</source>
        <translation>最大值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="81"/>
        <source>minimum</source>
        <translation>最小值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="82"/>
        <source>period</source>
        <translation>周期</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="83"/>
        <source>rise time</source>
        <translation>上升时间</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="84"/>
        <source>fall time</source>
        <translation>下降时间</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="85"/>
        <source>positive duty</source>
        <translation>正占空比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="86"/>
        <source>negative duty</source>
        <translation>负占空比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="87"/>
        <source>middle</source>
        <translation>中间值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="88"/>
        <source>rms</source>
        <translation>有效值</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="89"/>
        <source>valley peak ratio</source>
        <translation>谷峰比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="90"/>
        <source>standard deviation</source>
        <translation>标准差</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="97"/>
        <source>DC voltage</source>
        <translation>直流电压</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="98"/>
        <source>AC voltage</source>
        <translation>交流电压</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="99"/>
        <source>DC current</source>
        <translation>直流电流</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="100"/>
        <source>AC current</source>
        <translation>交流电流</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="101"/>
        <source>resistance</source>
        <translation>电阻</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="102"/>
        <source>capacitance</source>
        <translation>电容</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="103"/>
        <source>diode</source>
        <translation>二极管</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="104"/>
        <source>continuity</source>
        <translation>通断</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="106"/>
        <source>duty cycle</source>
        <translation>占空比</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="107"/>
        <source>temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="108"/>
        <source>function %1</source>
        <translation>功能 %1</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="114"/>
        <source>sine</source>
        <translation>正弦波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="115"/>
        <source>square</source>
        <translation>方波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="116"/>
        <source>ramp</source>
        <translation>锯齿波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="117"/>
        <source>trapezoid</source>
        <translation>梯形波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="118"/>
        <source>arbitrary</source>
        <translation>任意波</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="119"/>
        <source>type %1</source>
        <translation>类型 %1</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="139"/>
        <source>There is no slot %1: slots are 0 to %2.</source>
        <translation>没有槽位 %1：槽位为 0 到 %2。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="141"/>
        <source>Both channels are off.</source>
        <translation>两个通道都已关闭。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="143"/>
        <source>&apos;%1&apos; is not a number.</source>
        <translation>“%1”不是数字。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="148"/>
        <source>The trigger level %1 is off the screen of CH%2 (%3).</source>
        <translation>触发电平 %1 超出 CH%2 的屏幕范围（%3）。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="151"/>
        <source>A duty applies to the square and ramp waves, not to %1.</source>
        <translation>占空比只适用于方波和锯齿波，不适用于%1。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="154"/>
        <source>The %1 %2 is outside %3.</source>
        <translation>%1 %2 超出 %3。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="164"/>
        <source>Could not %1 %2: it was sent %3 and kept %4.</source>
        <translation>%2：无法%1（发送 %3，保留 %4）。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="172"/>
        <source>Could not %1 %2: %3.</source>
        <translation>%2：无法%1（%3）。</translation>
    </message>
    <message>
        <location filename="../app/client_texts.cpp" line="173"/>
        <source>Could not %1 %2.</source>
        <translation>%2：无法%1。</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="16"/>
        <source>use</source>
        <translation>使用仪器</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="19"/>
        <source>connect to</source>
        <translation>连接</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="20"/>
        <source>set up</source>
        <translation>初始化</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="21"/>
        <source>read a frame from</source>
        <translation>读取一帧</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="22"/>
        <source>run autoset on</source>
        <translation>执行自动设置</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="23"/>
        <source>switch a channel of</source>
        <translation>开关通道</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="24"/>
        <source>set the volts/div of</source>
        <translation>设置伏/格</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="25"/>
        <source>set the coupling of</source>
        <translation>设置耦合</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="26"/>
        <source>set the probe of</source>
        <translation>设置探头</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="27"/>
        <source>set the bandwidth limit of</source>
        <translation>设置带宽限制</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="28"/>
        <source>set the channel position of</source>
        <translation>设置通道位置</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="29"/>
        <source>set the time/div of</source>
        <translation>设置时间/格</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="30"/>
        <source>set the horizontal position of</source>
        <translation>设置水平位置</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="31"/>
        <source>set the trigger source of</source>
        <translation>设置触发信源</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="32"/>
        <source>set the trigger slope of</source>
        <translation>设置触发斜率</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="33"/>
        <source>set the trigger level of</source>
        <translation>设置触发电平</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="34"/>
        <source>set the sweep of</source>
        <translation>设置扫描方式</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="35"/>
        <source>run or stop</source>
        <translation>运行或停止</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="36"/>
        <source>set the display format of</source>
        <translation>设置显示格式</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="37"/>
        <location filename="../../client/src/errors.cpp" line="38"/>
        <location filename="../../client/src/errors.cpp" line="39"/>
        <location filename="../../client/src/errors.cpp" line="40"/>
        <location filename="../../client/src/errors.cpp" line="42"/>
        <source>read the identity of</source>
        <translation>读取仪器信息</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="41"/>
        <source>read the FPGA version of</source>
        <translation>读取 FPGA 版本</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="43"/>
        <source>read the calibration of</source>
        <translation>读取校准数据</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="44"/>
        <source>update the FPGA of</source>
        <translation>更新 FPGA</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="45"/>
        <source>choose the multimeter function of</source>
        <translation>选择万用表功能</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="46"/>
        <source>read the multimeter of</source>
        <translation>读取万用表</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="47"/>
        <source>find the generator of</source>
        <translation>查找信号发生器</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="48"/>
        <source>set the generator wave of</source>
        <translation>设置信号发生器波形</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="49"/>
        <source>set the generator frequency of</source>
        <translation>设置信号发生器频率</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="50"/>
        <source>set the generator amplitude of</source>
        <translation>设置信号发生器幅度</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="51"/>
        <source>set the generator offset of</source>
        <translation>设置信号发生器偏置</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="52"/>
        <location filename="../../client/src/errors.cpp" line="53"/>
        <source>set the generator duty of</source>
        <translation>设置信号发生器占空比</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="54"/>
        <source>switch the generator output of</source>
        <translation>开关信号发生器输出</translation>
    </message>
    <message>
        <location filename="../../client/src/errors.cpp" line="55"/>
        <source>load the arbitrary wave into</source>
        <translation>载入任意波形</translation>
    </message>
</context>
<context>
    <name>qvscope::DecodeController</name>
    <message>
        <location filename="../app/decode_controller.cpp" line="61"/>
        <source>Cannot decode: %1</source>
        <translation>无法解码：%1</translation>
    </message>
    <message>
        <location filename="../app/decode_controller.cpp" line="75"/>
        <source>Cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <location filename="../app/decode_controller.cpp" line="82"/>
        <location filename="../app/decode_controller.cpp" line="85"/>
        <source>Save decoded items</source>
        <translation>保存解码结果</translation>
    </message>
    <message>
        <location filename="../app/decode_controller.cpp" line="82"/>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
</context>
<context>
    <name>qvscope::DecodePanel</name>
    <message>
        <location filename="../app/decode_panel.cpp" line="47"/>
        <source>byte</source>
        <translation>字节</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="48"/>
        <source>byte framing error</source>
        <translation>字节 帧错误</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="49"/>
        <source>byte parity error</source>
        <translation>字节 校验错误</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="50"/>
        <source>byte framing error parity error</source>
        <translation>字节 帧错误 校验错误</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="51"/>
        <source>address R</source>
        <translation>地址 读</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="52"/>
        <source>address W</source>
        <translation>地址 写</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="53"/>
        <source>start</source>
        <translation>起始</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="54"/>
        <source>repeated start</source>
        <translation>重复起始</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="55"/>
        <source>stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="56"/>
        <source>ack</source>
        <translation>应答</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="57"/>
        <source>nack</source>
        <translation>无应答</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="58"/>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="75"/>
        <location filename="../app/decode_panel.cpp" line="91"/>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="77"/>
        <source>Decode</source>
        <translation>解码</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="88"/>
        <source>The level changes only where the signal crosses the threshold plus or minus half of this</source>
        <translation>信号越过阈值加减此值的一半时电平才改变</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="92"/>
        <location filename="../app/decode_panel.cpp" line="190"/>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="93"/>
        <location filename="../app/decode_panel.cpp" line="191"/>
        <source>Clock</source>
        <translation>时钟</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="96"/>
        <source>CH%1 threshold</source>
        <translation>CH%1 阈值</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="98"/>
        <source>Hysteresis</source>
        <translation>迟滞</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="101"/>
        <source>UART</source>
        <translation>UART</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="107"/>
        <source> baud</source>
        <translation> 波特</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="114"/>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="115"/>
        <source>Even</source>
        <translation>偶</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="116"/>
        <source>Odd</source>
        <translation>奇</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="121"/>
        <source>Baud rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="122"/>
        <source>Data bits</source>
        <translation>数据位</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="123"/>
        <source>Parity</source>
        <translation>校验</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="124"/>
        <source>Stop bits</source>
        <translation>停止位</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="127"/>
        <source>SPI</source>
        <translation>SPI</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="131"/>
        <source>0: idles low</source>
        <translation>0：空闲为低</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="132"/>
        <source>1: idles high</source>
        <translation>1：空闲为高</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="135"/>
        <source>0: leading edge</source>
        <translation>0：前沿</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="136"/>
        <source>1: trailing edge</source>
        <translation>1：后沿</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="139"/>
        <source>MSB first</source>
        <translation>高位在前</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="140"/>
        <source>LSB first</source>
        <translation>低位在前</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="145"/>
        <source>Clock polarity</source>
        <translation>时钟极性</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="146"/>
        <source>Clock phase</source>
        <translation>时钟相位</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="147"/>
        <source>Bit order</source>
        <translation>位序</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="148"/>
        <source>Word bits</source>
        <translation>字长（位）</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="156"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="156"/>
        <source>Item</source>
        <translation>项目</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="156"/>
        <source>Hex</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="156"/>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="161"/>
        <source>Save table as CSV...</source>
        <translation>将表格保存为 CSV...</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="190"/>
        <source>SDA</source>
        <translation>SDA</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="191"/>
        <source>SCL</source>
        <translation>SCL</translation>
    </message>
    <message>
        <location filename="../app/decode_panel.cpp" line="257"/>
        <source>Decoding is off</source>
        <translation>解码已关闭</translation>
    </message>
    <message numerus="yes">
        <location filename="../app/decode_panel.cpp" line="258"/>
        <source>%n item(s) in the frame</source>
        <translation>
            <numerusform>帧中有 %n 项</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qvscope::DisplayPanel</name>
    <message>
        <location filename="../app/display_panel.cpp" line="21"/>
        <source>Persistence</source>
        <translation>余辉</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="25"/>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="26"/>
        <source>Variable decay</source>
        <translation>可变衰减</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="27"/>
        <source>Infinite</source>
        <translation>无限</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="28"/>
        <source>Every trace leaves its path on the screen, brighter where it passes more often. Any setting change starts it afresh.</source>
        <translation>每条波形都会在屏幕上留下轨迹，经过越频繁处越亮。任一设置改变时重新开始。</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="35"/>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="37"/>
        <source>The time in which a path fades to 1/e (about a third) of its brightness.</source>
        <translation>轨迹亮度衰减到 1/e（约三分之一）所需的时间。</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="38"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="40"/>
        <location filename="../app/display_panel.cpp" line="62"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="41"/>
        <source>Decay</source>
        <translation>衰减</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="45"/>
        <source>Acquisition</source>
        <translation>采集</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="49"/>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="50"/>
        <source>Average</source>
        <translation>平均</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="51"/>
        <source>Envelope</source>
        <translation>包络</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="52"/>
        <source>Average: the mean of each point over the last N frames, which the screen shows and the saved frame holds. Envelope: the newest frame over a band from the lowest to the highest of the last N. Against time only; any setting change starts again.</source>
        <translation>平均：每个点在最近 N 帧上的均值，屏幕显示的和保存的帧都是它。包络：最新一帧叠加在最近 N 帧最低到最高的色带上。仅用于时域显示；任一设置改变时重新开始。</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="59"/>
        <source> frames</source>
        <translation> 帧</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="63"/>
        <source>Over</source>
        <translation>帧数</translation>
    </message>
    <message>
        <location filename="../app/display_panel.cpp" line="102"/>
        <source>Gathered %1 of %2 frames</source>
        <translation>已采集 %1/%2 帧</translation>
    </message>
</context>
<context>
    <name>qvscope::DmmTrendChart</name>
    <message>
        <location filename="../app/dmm_trend_chart.cpp" line="44"/>
        <source>%1 min</source>
        <translation>%1 分</translation>
    </message>
    <message>
        <location filename="../app/dmm_trend_chart.cpp" line="45"/>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <location filename="../app/dmm_trend_chart.cpp" line="74"/>
        <source>No readings yet</source>
        <translation>尚无读数</translation>
    </message>
</context>
<context>
    <name>qvscope::FftBar</name>
    <message>
        <location filename="../app/fft_bar.cpp" line="46"/>
        <source>Math</source>
        <translation>运算</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="54"/>
        <source>Rectangular</source>
        <translation>矩形</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="55"/>
        <source>Hann</source>
        <translation>汉宁</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="56"/>
        <source>Hamming</source>
        <translation>汉明</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="57"/>
        <source>Blackman-Harris</source>
        <translation>布莱克曼-哈里斯</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="58"/>
        <source>Flat top</source>
        <translation>平顶</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="59"/>
        <source>Flat top reads a tone&apos;s level right wherever it falls between bins; Hann and Blackman-Harris tell close tones apart; rectangular suits a tone on a bin.</source>
        <translation>平顶窗无论单音落在哪两个频点之间都能读准其电平；汉宁窗和布莱克曼-哈里斯窗能分辨相近的单音；矩形窗适合正好落在频点上的单音。</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="64"/>
        <source>V RMS</source>
        <translation>V 有效值</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="66"/>
        <source>Power average over this many frames; it starts again when a setting changes.</source>
        <translation>按此帧数做功率平均；任一设置改变时重新开始。</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="70"/>
        <source>Avg</source>
        <translation>平均</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="71"/>
        <source>Peaks</source>
        <translation>峰值</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="78"/>
        <source>Whole</source>
        <translation>全部</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="79"/>
        <source>Whole band</source>
        <translation>整个频带</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="81"/>
        <source>Centre</source>
        <translation>中心</translation>
    </message>
    <message>
        <location filename="../app/fft_bar.cpp" line="82"/>
        <source>Span</source>
        <translation>跨度</translation>
    </message>
</context>
<context>
    <name>qvscope::FftView</name>
    <message>
        <location filename="../app/fft_view.cpp" line="299"/>
        <source>Wheel: zoom the band about the pointer. Drag: move it. Double click: the whole band.</source>
        <translation>滚轮：以指针为中心缩放频带。拖动：移动频带。双击：整个频带。</translation>
    </message>
</context>
<context>
    <name>qvscope::GeneratorPanel</name>
    <message>
        <location filename="../app/generator_panel.cpp" line="60"/>
        <source>Output on</source>
        <translation>输出打开</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="61"/>
        <source>Wave</source>
        <translation>波形</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="62"/>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="63"/>
        <source>Amplitude</source>
        <translation>幅度</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="64"/>
        <source>Offset</source>
        <translation>偏置</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="65"/>
        <source>Duty</source>
        <translation>占空比</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="69"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="70"/>
        <source>Load arbitrary CSV...</source>
        <translation>载入任意波形 CSV...</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="71"/>
        <source>Read back</source>
        <translation>回读</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="111"/>
        <source>, duty %1</source>
        <translation>，占空比 %1</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="112"/>
        <source>Instrument: %1, %2, %3, offset %4%5, output %6</source>
        <translation>仪器：%1，%2，%3，偏置 %4%5，输出%6</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="118"/>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="118"/>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="151"/>
        <source>Arbitrary wave</source>
        <translation>任意波形</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="151"/>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV 文件 (*.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <location filename="../app/generator_panel.cpp" line="155"/>
        <source>Cannot read %1</source>
        <translation>无法读取 %1</translation>
    </message>
</context>
<context>
    <name>qvscope::HelpMenu</name>
    <message>
        <location filename="../app/help_menu.cpp" line="25"/>
        <source>Wheel over the screen</source>
        <translation>在屏幕上滚动滚轮</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="26"/>
        <source>Time/div: away from you faster, towards you slower</source>
        <translation>时间/格：向前滚更快，向后滚更慢</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="27"/>
        <source>Ctrl + wheel</source>
        <translation>Ctrl + 滚轮</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="28"/>
        <source>Volts/div of the channel under the pointer: away from you smaller</source>
        <translation>指针下通道的伏/格：向前滚更小</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="30"/>
        <source>Drag a marker</source>
        <translation>拖动标记</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="31"/>
        <source>Channel offset, trigger level or position, cursors; let go to set</source>
        <translation>通道偏移、触发电平或位置、光标；松开即设置</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="33"/>
        <source>Shift + wheel, Ctrl + Shift + wheel</source>
        <translation>Shift + 滚轮，Ctrl + Shift + 滚轮</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="34"/>
        <source>Zoom in time, in volts, about the pointer</source>
        <translation>以指针为中心按时间、按电压缩放</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="35"/>
        <source>Drag, right-button drag, double click</source>
        <translation>拖动，右键拖动，双击</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="36"/>
        <source>Pan the zoomed screen, zoom to a box, the whole record</source>
        <translation>平移缩放后的屏幕，缩放到框选区域，整条记录</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="37"/>
        <source>A focused number box keeps its own arrow keys.</source>
        <translation>获得焦点的数值框保留自己的方向键。</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="42"/>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="43"/>
        <source>&amp;Keyboard shortcuts</source>
        <translation>键盘快捷键(&amp;K)</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="45"/>
        <source>Keyboard shortcuts</source>
        <translation>键盘快捷键</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="51"/>
        <source>&amp;About qvscope</source>
        <translation>关于 qvscope(&amp;A)</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="52"/>
        <source>About qvscope</source>
        <translation>关于 qvscope</translation>
    </message>
    <message>
        <location filename="../app/help_menu.cpp" line="53"/>
        <source>qvscope %1
The instrument&apos;s oscilloscope, multimeter and generator, live.</source>
        <translation>qvscope %1
仪器的示波器、万用表和信号发生器，实时显示。</translation>
    </message>
</context>
<context>
    <name>qvscope::HistoryBoundsDialog</name>
    <message>
        <location filename="../app/history_bounds_dialog.cpp" line="19"/>
        <source>Frame history</source>
        <translation>帧历史</translation>
    </message>
    <message>
        <location filename="../app/history_bounds_dialog.cpp" line="25"/>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <location filename="../app/history_bounds_dialog.cpp" line="31"/>
        <source>Frames kept at most</source>
        <translation>最多保留帧数</translation>
    </message>
    <message>
        <location filename="../app/history_bounds_dialog.cpp" line="32"/>
        <source>Memory at most</source>
        <translation>最多占用内存</translation>
    </message>
</context>
<context>
    <name>qvscope::HistoryController</name>
    <message>
        <location filename="../app/history_controller.cpp" line="79"/>
        <source>Frame before (stopped)</source>
        <translation>上一帧（停止时）</translation>
    </message>
    <message>
        <location filename="../app/history_controller.cpp" line="81"/>
        <source>Frame after (stopped)</source>
        <translation>下一帧（停止时）</translation>
    </message>
    <message>
        <location filename="../app/history_controller.cpp" line="83"/>
        <source>Reset zoom</source>
        <translation>重置缩放</translation>
    </message>
    <message>
        <location filename="../app/history_controller.cpp" line="165"/>
        <source>Frame &amp;history...</source>
        <translation>帧历史(&amp;H)...</translation>
    </message>
    <message>
        <location filename="../app/history_controller.cpp" line="178"/>
        <source>Frame %1 of %2   %3   %4 before the newest</source>
        <translation>第 %1 帧，共 %2 帧   %3   比最新帧早 %4</translation>
    </message>
    <message>
        <location filename="../app/history_controller.cpp" line="182"/>
        <source>Live   %1 frames kept, %2</source>
        <translation>实时   已保留 %1 帧，%2</translation>
    </message>
</context>
<context>
    <name>qvscope::HistoryStrip</name>
    <message>
        <location filename="../app/history_strip.cpp" line="72"/>
        <source>The oldest frame kept</source>
        <translation>保留的最早一帧</translation>
    </message>
    <message>
        <location filename="../app/history_strip.cpp" line="73"/>
        <source>The frame before (Alt+Left)</source>
        <translation>上一帧（Alt+左）</translation>
    </message>
    <message>
        <location filename="../app/history_strip.cpp" line="74"/>
        <source>The frame after (Alt+Right)</source>
        <translation>下一帧（Alt+右）</translation>
    </message>
    <message>
        <location filename="../app/history_strip.cpp" line="75"/>
        <source>The newest frame kept</source>
        <translation>保留的最新一帧</translation>
    </message>
    <message>
        <location filename="../app/history_strip.cpp" line="76"/>
        <source>The frames shown since the history began, oldest on the left</source>
        <translation>历史开始以来显示过的帧，最早的在左边</translation>
    </message>
    <message>
        <location filename="../app/history_strip.cpp" line="77"/>
        <source>Live</source>
        <translation>实时</translation>
    </message>
    <message>
        <location filename="../app/history_strip.cpp" line="78"/>
        <source>Back to the instrument&apos;s frames</source>
        <translation>回到仪器的实时帧</translation>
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
        <location filename="../app/status_line_controller.cpp" line="49"/>
        <source>No instrument</source>
        <translation>无仪器</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="157"/>
        <source>Scope</source>
        <translation>示波器</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="158"/>
        <source>Processing</source>
        <translation>处理</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="159"/>
        <source>Measurements</source>
        <translation>测量</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="160"/>
        <source>Multimeter</source>
        <translation>万用表</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="161"/>
        <source>Generator</source>
        <translation>信号发生器</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="163"/>
        <source>References</source>
        <translation>参考波形</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="165"/>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="167"/>
        <source>Decode</source>
        <translation>解码</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="255"/>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="256"/>
        <source>&amp;Open instrument...</source>
        <translation>打开仪器(&amp;O)...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="258"/>
        <source>Save frame as &amp;CSV...</source>
        <translation>将帧保存为 &amp;CSV...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="259"/>
        <source>Save frame as &amp;NPY...</source>
        <translation>将帧保存为 &amp;NPY...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="260"/>
        <source>Save screen as &amp;PNG...</source>
        <translation>将屏幕保存为 &amp;PNG...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="261"/>
        <source>Save frame as &amp;sigrok session...</source>
        <translation>将帧保存为 &amp;sigrok 会话...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="263"/>
        <source>&amp;Load references from sigrok session...</source>
        <translation>从 sigrok 会话载入参考波形(&amp;L)...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="266"/>
        <source>Save &amp;setup...</source>
        <translation>保存设置方案(&amp;S)...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="267"/>
        <source>&amp;Load setup...</source>
        <translation>载入设置方案(&amp;L)...</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="269"/>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="287"/>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="276"/>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="281"/>
        <source>&amp;Restore default layout</source>
        <translation>恢复默认布局(&amp;R)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="290"/>
        <source>System language</source>
        <translation>系统语言</translation>
    </message>
    <message>
        <location filename="../app/status_line_controller.cpp" line="53"/>
        <source>Connecting to %1...</source>
        <translation>正在连接 %1...</translation>
    </message>
    <message>
        <location filename="../app/status_line_controller.cpp" line="61"/>
        <source>Connected: %1</source>
        <translation>已连接：%1</translation>
    </message>
    <message>
        <location filename="../app/status_line_controller.cpp" line="63"/>
        <source>Disconnected: %1 (%2), trying again</source>
        <translation>已断开：%1（%2），正在重试</translation>
    </message>
    <message>
        <location filename="../app/status_line_controller.cpp" line="72"/>
        <source>%1/div   %2Sa/s</source>
        <translation>%1/格   %2Sa/s</translation>
    </message>
    <message>
        <location filename="../app/status_line_controller.cpp" line="75"/>
        <source>interpolated x%1</source>
        <translation>插值 x%1</translation>
    </message>
    <message>
        <location filename="../app/status_line_controller.cpp" line="79"/>
        <source>%1 fps</source>
        <translation>%1 帧/秒</translation>
    </message>
    <message>
        <location filename="../app/save_controller.cpp" line="36"/>
        <location filename="../app/save_controller.cpp" line="44"/>
        <source>Save frame</source>
        <translation>保存帧</translation>
    </message>
    <message>
        <location filename="../app/save_controller.cpp" line="37"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <location filename="../app/save_controller.cpp" line="38"/>
        <source>NumPy files (*.npy)</source>
        <translation>NumPy 文件 (*.npy)</translation>
    </message>
    <message>
        <location filename="../app/save_controller.cpp" line="42"/>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <location filename="../app/save_controller.cpp" line="50"/>
        <location filename="../app/save_controller.cpp" line="54"/>
        <source>Save screen</source>
        <translation>保存屏幕</translation>
    </message>
    <message>
        <location filename="../app/save_controller.cpp" line="51"/>
        <source>PNG images (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <location filename="../app/save_controller.cpp" line="55"/>
        <source>Cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <location filename="../app/acquisition_state_text.cpp" line="13"/>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <location filename="../app/acquisition_state_text.cpp" line="14"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../app/acquisition_state_text.cpp" line="15"/>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <location filename="../app/acquisition_state_text.cpp" line="16"/>
        <source>Trig&apos;d</source>
        <translation>已触发</translation>
    </message>
    <message>
        <location filename="../app/acquisition_state_text.cpp" line="17"/>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <location filename="../app/acquisition_state_text.cpp" line="18"/>
        <source>Wait</source>
        <translation>等待</translation>
    </message>
    <message>
        <location filename="../app/acquisition_state_text.cpp" line="19"/>
        <source>Single: armed</source>
        <translation>单次：等待触发</translation>
    </message>
    <message>
        <location filename="../app/acquisition_state_text.cpp" line="20"/>
        <source>Single: done</source>
        <translation>单次：完成</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="542"/>
        <source>Disconnected: the last picture</source>
        <translation>已断开：最后的画面</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="552"/>
        <source>CH%1 clipped</source>
        <translation>CH%1 削波</translation>
    </message>
    <message>
        <location filename="../app/screen_notice_controller.cpp" line="49"/>
        <source>No instrument at %1: %2</source>
        <translation>%1 处没有仪器：%2</translation>
    </message>
</context>
<context>
    <name>qvscope::MeasurementChips</name>
    <message>
        <location filename="../app/measurement_chips.cpp" line="29"/>
        <source>Vpp</source>
        <translation>峰峰值</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="30"/>
        <source>Freq</source>
        <translation>频率</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="31"/>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="32"/>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="33"/>
        <source>Period</source>
        <translation>周期</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="34"/>
        <source>Rise</source>
        <translation>上升</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="35"/>
        <source>Fall</source>
        <translation>下降</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="36"/>
        <source>+Duty</source>
        <translation>+占空比</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="37"/>
        <source>-Duty</source>
        <translation>-占空比</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="38"/>
        <source>Mid</source>
        <translation>中值</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="39"/>
        <source>RMS</source>
        <translation>有效值</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="40"/>
        <source>V/P</source>
        <translation>V/P</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="41"/>
        <source>StdDev</source>
        <translation>标准差</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="57"/>
        <source>%1 clipped</source>
        <translation>%1 削波</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="62"/>
        <source>μ %1  σ %2  n %3</source>
        <translation>μ %1  σ %2  n %3</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="69"/>
        <source>%1 %2
current %3
minimum %4
maximum %5
mean %6
standard deviation %7
count %8 (frames since the last reset)</source>
        <translation>%1 %2
当前 %3
最小值 %4
最大值 %5
平均值 %6
标准差 %7
计数 %8（自上次重置以来的帧数）</translation>
    </message>
    <message>
        <location filename="../app/measurement_chips.cpp" line="167"/>
        <location filename="../app/measurement_chips.cpp" line="219"/>
        <source>Reset statistics</source>
        <translation>重置统计</translation>
    </message>
</context>
<context>
    <name>qvscope::MeasurementPanel</name>
    <message>
        <location filename="../app/measurement_panel.cpp" line="55"/>
        <source>Cursors</source>
        <translation>光标</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="58"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="59"/>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <location filename="../app/measurement_panel.cpp" line="85"/>
        <source>%1 clipped</source>
        <translation>%1 削波</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="437"/>
        <source>t1 %1   t2 %2</source>
        <translation>t1 %1   t2 %2</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="439"/>
        <source>Δt %1   1/Δt %2</source>
        <translation>Δt %1   1/Δt %2</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="443"/>
        <source>CH%1 v1 %2   v2 %3</source>
        <translation>CH%1 v1 %2   v2 %3</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="446"/>
        <source>ΔV %1</source>
        <translation>ΔV %1</translation>
    </message>
</context>
<context>
    <name>qvscope::MultimeterController</name>
    <message>
        <location filename="../app/multimeter_controller.cpp" line="69"/>
        <source>Log the multimeter to CSV</source>
        <translation>将万用表读数记录到 CSV</translation>
    </message>
    <message>
        <location filename="../app/multimeter_controller.cpp" line="70"/>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV 文件 (*.csv);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>qvscope::MultimeterPanel</name>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="27"/>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="46"/>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="48"/>
        <source>Start the trend and its minimum, maximum and mean again</source>
        <translation>重新开始趋势图及其最小值、最大值和平均值</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="53"/>
        <source>Log to CSV...</source>
        <translation>记录到 CSV...</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="55"/>
        <location filename="../app/multimeter_panel.cpp" line="95"/>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="58"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="81"/>
        <source>min --  max --  mean --</source>
        <translation>最小 --  最大 --  平均 --</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="85"/>
        <source>min %1  max %2  mean %3  n = %4</source>
        <translation>最小 %1  最大 %2  平均 %3  n = %4</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="95"/>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="97"/>
        <source>Not logging</source>
        <translation>未记录</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="97"/>
        <source>Paused: %1</source>
        <translation>已暂停：%1</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="97"/>
        <source>Logging to %1</source>
        <translation>正在记录到 %1</translation>
    </message>
    <message>
        <location filename="../app/multimeter_panel.cpp" line="112"/>
        <source>OL</source>
        <translation>OL</translation>
    </message>
</context>
<context>
    <name>qvscope::OverviewStrip</name>
    <message>
        <location filename="../app/overview_strip.cpp" line="16"/>
        <source>The whole record; the box is the zoomed screen: drag it to move the zoom</source>
        <translation>整条记录；方框是缩放后的屏幕：拖动它可移动缩放区域</translation>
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
        <source>How the points between the ADC&apos;s samples are drawn where the instrument sends a frame as sampled: at 200 ns/div and faster with the trigger&apos;s channel off. Elsewhere the instrument interpolates (sin(x)/x) itself and the choice changes nothing.</source>
        <translation>仪器按原始采样发送一帧时（200 ns/格及更快、触发通道关闭时），ADC 采样点之间如何绘制。其他情况下仪器自己插值（sin(x)/x），此选择不起作用。</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="31"/>
        <source>Software trigger</source>
        <translation>软件触发</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="34"/>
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
        <location filename="../app/processing_controls.cpp" line="44"/>
        <source>Pass/fail mask</source>
        <translation>通过/失败模板</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="51"/>
        <location filename="../app/processing_controls.cpp" line="57"/>
        <source> div</source>
        <translation> 格</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="59"/>
        <source>Take reference</source>
        <translation>取参考波形</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="60"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="63"/>
        <location filename="../app/processing_controls.cpp" line="79"/>
        <source>No mask</source>
        <translation>无模板</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="64"/>
        <source>Time tolerance</source>
        <translation>时间容差</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="65"/>
        <source>Voltage tolerance</source>
        <translation>电压容差</translation>
    </message>
    <message>
        <location filename="../app/processing_controls.cpp" line="105"/>
        <source>Passed %1, failed %2</source>
        <translation>通过 %1，失败 %2</translation>
    </message>
</context>
<context>
    <name>qvscope::ReferencesController</name>
    <message>
        <location filename="../app/references_controller.cpp" line="111"/>
        <source>%1 not restored: %2</source>
        <translation>%1 未能恢复：%2</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="128"/>
        <source>%1 not kept for the next run: %2</source>
        <translation>%1 未能保留到下次运行：%2</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="164"/>
        <source>%1: no frame is shown yet</source>
        <translation>%1：尚未显示任何帧</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="169"/>
        <source>%1: the frame shown has no %2 trace</source>
        <translation>%1：显示的帧没有 %2 波形</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="218"/>
        <source>%1: %2 points kept as %3 (lowest and highest of each run)</source>
        <translation>%1：%2 个点保留为 %3 个（每段的最低和最高值）</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="224"/>
        <source>%1 of %2 channels loaded: no free slot for the rest</source>
        <translation>已载入 %2 个通道中的 %1 个：其余的没有空位</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="226"/>
        <source>Loaded %1 references from %2</source>
        <translation>已从 %2 载入 %1 条参考波形</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="231"/>
        <location filename="../app/references_controller.cpp" line="238"/>
        <source>Save frame as sigrok session</source>
        <translation>将帧保存为 sigrok 会话</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="232"/>
        <location filename="../app/references_controller.cpp" line="244"/>
        <source>sigrok sessions (*.sr)</source>
        <translation>sigrok 会话 (*.sr)</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="236"/>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <location filename="../app/references_controller.cpp" line="243"/>
        <location filename="../app/references_controller.cpp" line="249"/>
        <source>Load references from sigrok session</source>
        <translation>从 sigrok 会话载入参考波形</translation>
    </message>
</context>
<context>
    <name>qvscope::ReferencesPanel</name>
    <message>
        <location filename="../app/references_panel.cpp" line="32"/>
        <source>CH1</source>
        <translation>CH1</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="33"/>
        <source>CH2</source>
        <translation>CH2</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="34"/>
        <source>Math</source>
        <translation>运算</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="35"/>
        <source>What Take copies from the frame shown</source>
        <translation>“获取”从显示的帧中复制的内容</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="36"/>
        <source>Take</source>
        <translation>获取</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="38"/>
        <source>Keep the chosen trace of the frame shown as %1</source>
        <translation>将显示帧中所选的波形保存为 %1</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="39"/>
        <source>On</source>
        <translation>显示</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="41"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="59"/>
        <source>Save frame as sigrok session...</source>
        <translation>将帧保存为 sigrok 会话...</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="61"/>
        <source>Load references from sigrok session...</source>
        <translation>从 sigrok 会话载入参考波形...</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="86"/>
        <source>empty</source>
        <translation>空</translation>
    </message>
    <message>
        <location filename="../app/references_panel.cpp" line="87"/>
        <source>%1 %2/div, %3 points</source>
        <translation>%1 %2/格，%3 点</translation>
    </message>
</context>
<context>
    <name>qvscope::ScopeControls</name>
    <message>
        <location filename="../app/scope_controls.cpp" line="84"/>
        <location filename="../app/scope_controls.cpp" line="85"/>
        <source>Channel %1</source>
        <translation>通道 %1</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="56"/>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="62"/>
        <source>AC</source>
        <translation>交流</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="63"/>
        <source>DC</source>
        <translation>直流</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="64"/>
        <source>GND</source>
        <translation>接地</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="70"/>
        <source>Bandwidth limit</source>
        <translation>带宽限制</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="58"/>
        <source>Volts/div</source>
        <translation>伏/格</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="61"/>
        <source>Coupling</source>
        <translation>耦合</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="66"/>
        <source>Probe</source>
        <translation>探头</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="72"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="86"/>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="75"/>
        <source>Time/div</source>
        <translation>时间/格</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="79"/>
        <source>Trigger position</source>
        <translation>触发位置</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="87"/>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="87"/>
        <source>Rising</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="88"/>
        <source>Falling</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="95"/>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="96"/>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="83"/>
        <source>Source</source>
        <translation>信源</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="85"/>
        <source>Slope</source>
        <translation>斜率</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="91"/>
        <source>Level</source>
        <translation>电平</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="94"/>
        <source>Sweep</source>
        <translation>扫描</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="51"/>
        <location filename="../app/scope_controls.cpp" line="61"/>
        <source>div</source>
        <translation>格</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="88"/>
        <source>Acquisition</source>
        <translation>采集</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="177"/>
        <location filename="../app/scope_controls.cpp" line="235"/>
        <location filename="../core/scope_setting_table.cpp" line="98"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="190"/>
        <source>Single</source>
        <translation>单次</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="191"/>
        <source>Autoset</source>
        <translation>自动设置</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="102"/>
        <source>Roll</source>
        <translation>滚动</translation>
    </message>
    <message>
        <location filename="../core/scope_setting_table.cpp" line="100"/>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <location filename="../app/scope_controls.cpp" line="235"/>
        <source>Run</source>
        <translation>运行</translation>
    </message>
</context>
<context>
    <name>qvscope::ScopePainter</name>
    <message>
        <location filename="../app/scope_painter.cpp" line="114"/>
        <source>XY needs CH1 and CH2 on: shown against time</source>
        <translation>XY 需要 CH1 和 CH2 都打开：按时间显示</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="116"/>
        <source>Roll from 100 ms/div: shown triggered at faster time bases</source>
        <translation>滚动从 100 ms/格起：更快的时基按触发显示</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="219"/>
        <source>CH%1 %2/div</source>
        <translation>CH%1 %2/格</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="220"/>
        <source>CH1 %1/div across</source>
        <translation>CH1 横向 %1/格</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="221"/>
        <source>CH2 %1/div up</source>
        <translation>CH2 纵向 %1/格</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="245"/>
        <source>%1/div</source>
        <translation>%1/格</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="339"/>
        <source>%1 %2/div</source>
        <translation>%1 %2/格</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="359"/>
        <source>M %1/div</source>
        <translation>M %1/格</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="373"/>
        <source>zoom x%1 across, x%2 up</source>
        <translation>缩放 横向 x%1，纵向 x%2</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="376"/>
        <source>zoom x%1 up</source>
        <translation>缩放 纵向 x%1</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="377"/>
        <source>zoom x%1</source>
        <translation>缩放 x%1</translation>
    </message>
</context>
<context>
    <name>qvscope::ScopeShortcuts</name>
    <message>
        <location filename="../app/shortcuts.cpp" line="39"/>
        <source>Run / Stop</source>
        <translation>运行 / 停止</translation>
    </message>
    <message>
        <location filename="../app/shortcuts.cpp" line="41"/>
        <source>Single</source>
        <translation>单次</translation>
    </message>
    <message>
        <location filename="../app/shortcuts.cpp" line="43"/>
        <source>Autoset</source>
        <translation>自动设置</translation>
    </message>
    <message>
        <location filename="../app/shortcuts.cpp" line="45"/>
        <source>Time/div faster</source>
        <translation>时间/格 更快</translation>
    </message>
    <message>
        <location filename="../app/shortcuts.cpp" line="47"/>
        <source>Time/div slower</source>
        <translation>时间/格 更慢</translation>
    </message>
    <message>
        <location filename="../app/shortcuts.cpp" line="49"/>
        <source>Volts/div of the selected channel smaller</source>
        <translation>所选通道的伏/格 更小</translation>
    </message>
    <message>
        <location filename="../app/shortcuts.cpp" line="51"/>
        <source>Volts/div of the selected channel larger</source>
        <translation>所选通道的伏/格 更大</translation>
    </message>
    <message>
        <location filename="../app/shortcuts.cpp" line="55"/>
        <source>CH%1 on / off</source>
        <translation>CH%1 开 / 关</translation>
    </message>
    <message>
        <location filename="../app/shortcuts.cpp" line="61"/>
        <source>Select CH%1</source>
        <translation>选择 CH%1</translation>
    </message>
</context>
<context>
    <name>qvscope::ScopeView</name>
    <message>
        <location filename="../app/scope_painter.cpp" line="287"/>
        <source>CH%1 offset %2 (%3 div)</source>
        <translation>CH%1 偏移 %2（%3 格）</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="292"/>
        <source>Trigger level %1 (CH%2)</source>
        <translation>触发电平 %1（CH%2）</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="296"/>
        <source>Trigger at %1 %, middle %2</source>
        <translation>触发在 %1 %，中间 %2</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="300"/>
        <source>t1 %1</source>
        <translation>t1 %1</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="302"/>
        <source>t2 %1</source>
        <translation>t2 %1</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="304"/>
        <source>CH%1 v1 %2</source>
        <translation>CH%1 v1 %2</translation>
    </message>
    <message>
        <location filename="../app/scope_painter.cpp" line="308"/>
        <source>CH%1 v2 %2</source>
        <translation>CH%1 v2 %2</translation>
    </message>
</context>
<context>
    <name>qvscope::SetupController</name>
    <message>
        <location filename="../app/setup_controller.cpp" line="52"/>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <location filename="../app/setup_controller.cpp" line="59"/>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <location filename="../app/setup_controller.cpp" line="61"/>
        <source>%1 is not loaded: %2</source>
        <translation>未载入 %1：%2</translation>
    </message>
    <message>
        <location filename="../app/setup_controller.cpp" line="93"/>
        <location filename="../app/setup_controller.cpp" line="98"/>
        <source>Save setup</source>
        <translation>保存设置方案</translation>
    </message>
    <message>
        <location filename="../app/setup_controller.cpp" line="94"/>
        <location filename="../app/setup_controller.cpp" line="106"/>
        <source>qvscope setups (*.json);;All files (*)</source>
        <translation>qvscope 设置方案 (*.json);;所有文件 (*)</translation>
    </message>
    <message>
        <location filename="../app/setup_controller.cpp" line="101"/>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <location filename="../app/setup_controller.cpp" line="105"/>
        <location filename="../app/setup_controller.cpp" line="110"/>
        <source>Load setup</source>
        <translation>载入设置方案</translation>
    </message>
    <message>
        <location filename="../app/setup_controller.cpp" line="113"/>
        <source>Loaded %1</source>
        <translation>已载入 %1</translation>
    </message>
</context>
<context>
    <name>qvscope::SetupFile</name>
    <message>
        <location filename="../app/setup_file.cpp" line="69"/>
        <source>it is not JSON (%1 at byte %2)</source>
        <translation>它不是 JSON（第 %2 字节处%1）</translation>
    </message>
    <message>
        <location filename="../app/setup_file.cpp" line="72"/>
        <source>it is not a qvscope setup</source>
        <translation>它不是 qvscope 设置方案</translation>
    </message>
    <message>
        <location filename="../app/setup_file.cpp" line="76"/>
        <source>it has no setup version</source>
        <translation>它没有设置方案版本</translation>
    </message>
    <message>
        <location filename="../app/setup_file.cpp" line="78"/>
        <source>it was saved by a newer qvscope (setup version %1; this one reads up to %2)</source>
        <translation>它由更新版本的 qvscope 保存（设置方案版本 %1；此版本最多读取到 %2）</translation>
    </message>
</context>
</TS>
